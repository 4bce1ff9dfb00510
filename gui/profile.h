// A settings file in the old INI format, read and written as the classic
// profile functions do:
//
//   [Section]
//   Key=value
//
// Sections and keys are matched without regard to case and to blanks
// around them; a value is the text after the '=' with the blanks around it
// removed, read up to the length the caller gives.  Every other line
// (comments, blank lines, anything Tarn does not know, even bytes that are
// no text) is kept as it was when the file is written again.
//
// Writes go into a cache of the file and reach the disk when the cache is
// flushed: a write with no section, key or value.  A file larger than
// PROFILE_SIZE_LIMIT is no settings file Tarn wrote: nothing is read from it
// and it is never written over.
#pragma once

#include <string>

namespace gui {

constexpr long PROFILE_SIZE_LIMIT = 1L << 20;

// Copies the value (or `fallback` when the key is missing) into buffer, at
// most size - 1 characters, and returns the number copied.
int getProfileString(const char* section, const char* key, const char* fallback, char* buffer, int size,
                     const std::string& file);
// The value's leading decimal number (with an optional sign); `fallback`
// when the key is missing or its value has no number.
int getProfileInt(const char* section, const char* key, int fallback, const std::string& file);
// Sets key=value in section, making the section at the end of the file and
// the key at the end of the section when they are missing; a value nullptr
// removes the key.  With section, key and value all nullptr: writes the
// cache to the file (making its directory), returning false when the file
// cannot be written.
bool writeProfileString(const char* section, const char* key, const char* value, const std::string& file);

// Why the last flush failed, for the message that says so.
const char* profileError();

}  // namespace gui
