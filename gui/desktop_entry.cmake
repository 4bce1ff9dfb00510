# Run by `cmake --install`: writes the desktop entry of tarn-gui, naming the
# program by the path it is installed at (the prefix given to the install,
# whose bin need not be on PATH), and installs it in share/applications.
# Set before: TARN_DESKTOP_TEMPLATE, TARN_DESKTOP_FILE (where it is written).
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "${prefix}/bin/tarn-gui")
if(program MATCHES "\n")
  message(FATAL_ERROR "A desktop entry cannot name a program whose path holds a newline: ${program}")
endif()
# Exec's own quoting: a path with a blank or another reserved character is
# written in double quotes, in which \ " ` and $ take a backslash.
set(exec "${program}")
if(program MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
# A literal percent sign is doubled (field codes begin with one), and the
# value, being a string, has its backslashes doubled once more.
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" TARN_GUI_EXEC "${exec}")
configure_file("${TARN_DESKTOP_TEMPLATE}" "${TARN_DESKTOP_FILE}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${TARN_DESKTOP_FILE}")
