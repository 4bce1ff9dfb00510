// The I/O primitives run by hand: each action is applied to the two
// continuations Failed and Ok and evaluated.  Files are written and read
// back in a temporary directory.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "prims_io_fixture.h"

namespace {

using namespace storage;
using io_test::PrimsIOTest;

// Gives each test a fresh temporary directory on top of the base fixture's heap. A test builds an
// action with io, then hands it to run to get its printed outcome, or to result to get the value
// itself, and checks files on disk with contents. Cells needed after a later evaluation go through
// keep.
class IOTest : public PrimsIOTest {
protected:
    void SetUp() override {
        PrimsIOTest::SetUp();
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tarn-io-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override {
        PrimsIOTest::TearDown();
        // rmdir removes only an empty directory, so the files go first. Some recorded names were
        // never created, such as those of the not-found tests; unlink merely fails on them and the
        // result is ignored.
        for (const std::string& file : made) unlink(file.c_str());
        rmdir(directory.c_str());
    }

    // A file name in the temporary directory, removed at the end.
    std::string path(const char* leaf) {
        std::string p = directory + "/" + leaf;
        // Only the name is made and recorded here; the file itself is not created. A test that
        // leaves a file in the directory must get its name from here, or the directory cannot be
        // removed.
        made.push_back(p);
        return p;
    }
    // Goes through a C string, so the text would end at its first zero character.
    static Cell string(const std::string& s) { return str(s.c_str()); }
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        // Copies the raw bytes with no newline translation. A file that cannot be opened gives an
        // empty string, so a missing file and an empty one look the same here.
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a primitive opens it. Earlier contents are replaced.
    static void create(const std::string& file, const char* text) { std::ofstream(file, std::ios::binary) << text; }
    // Only builds the application, without the two continuations, which run and result supply.
    // Nothing is performed until the action is evaluated.
    Cell io(const char* primitive, std::initializer_list<Cell> arguments) { return apply(row(primitive), arguments); }

    std::string directory;
    std::vector<std::string> made;
};

// k x f s = s (x + 1): a continuation of a bind.
void increment(int base) {
    // Arguments lie above base in reverse order: the last one, s, is at base + 1, f at base + 2
    // and x at base + 3. The evaluated Int is left in machine::resultInt, to be read before
    // anything else is evaluated.
    machine::eval(stackAt(base + 3));
    machine::overwriteRedexAp(base, stackAt(base + 1), makeInt(machine::resultInt + 1));
}

// h e f s = s 99: a handler.
void recover(int base) { machine::overwriteRedexAp(base, stackAt(base + 1), makeInt(99)); }

TEST_F(IOTest, CombinatorsPassControlToTheirContinuations) {
    Name k = routine("k", 3, increment);
    Name h = routine("h", 3, recover);
    // Kept because several evaluations below use it again.
    Cell oops = keep(io("userError", {str("oops")}));
    EXPECT_EQ(run(io("runitIO", {integer(5)})), "5");
    EXPECT_EQ(run(io("lunitIO", {oops})), "IOError: User error: oops");
    // runitIO passes 2 to k, which passes 3 to the success continuation. In the next line the
    // failure goes past k untouched.
    EXPECT_EQ(run(io("rbindIO", {io("runitIO", {integer(2)}), k})), "3");
    EXPECT_EQ(run(io("rbindIO", {io("lunitIO", {oops}), k})), "IOError: User error: oops");
    // lbindIO is the mirror image: its second argument runs on failure, giving 99, while the
    // success value 1 in the next line goes past the handler.
    EXPECT_EQ(run(io("lbindIO", {io("lunitIO", {oops}), h})), "99");
    EXPECT_EQ(run(io("lbindIO", {io("runitIO", {integer(1)}), h})), "1");
}

// step x f s = (runitIO (x + 1) `rbindIO` step) f s, until x reaches the
// limit: a loop of binds.
struct Loop {
    Name bind = NIL, unit = NIL, step = NIL;
    int limit = 0;
};
// A routine receives nothing but its stack base, so whatever loopStep needs beyond its own
// arguments is held here. The test fills it in before evaluating.
Loop loop;
void loopStep(int base) {
    machine::eval(stackAt(base + 3));
    int x = machine::resultInt;
    // At the limit x goes straight to the success continuation and no further bind is made, which
    // ends the loop.
    if (x >= loop.limit) {
        machine::overwriteRedexAp(base, stackAt(base + 1), makeInt(x));
        return;
    }
    // Builds rbindIO (runitIO (x + 1)) step f one argument at a time; the last argument, s, is
    // joined on by the rewrite of the redex itself. With x = 3 the redex becomes rbindIO (runitIO
    // 4) step f s.
    Cell next = ap(loop.unit, makeInt(x + 1));
    next = ap(loop.bind, next);
    next = ap(next, loop.step);
    next = ap(next, stackAt(base + 2));
    machine::overwriteRedexAp(base, next, stackAt(base + 1));
}

// Every step hands control on by rewriting its redex, so a loop of binds
// far longer than the evaluation stack runs, in constant space.
TEST_F(IOTest, LongLoopsOfBindsRunInConstantSpace) {
    // The stress build collects on every allocation, so the loop is cut to 500 steps there.
    loop = {row("rbindIO"), row("runitIO"), routine("step", 3, loopStep), stress() ? 500 : 20000};
    // Starting from 0, each step adds one until x equals the limit, so the printed result shows
    // that no step was lost or repeated.
    EXPECT_EQ(run(io("rbindIO", {io("runitIO", {integer(0)}), loop.step})), std::to_string(loop.limit));
}

TEST_F(IOTest, ConsoleOutput) {
    EXPECT_EQ(run(io("putStr", {str("hello")})), "()");
    EXPECT_EQ(run(io("putChar", {character('!')})), "()");
    EXPECT_EQ(output(), "hello!");
    // A string that fails midway: what it produced is written first.
    clearOutput();
    // The list is 'a' : 'b' : boom, so the failure lies in the tail, after two good characters.
    // The newline before the report belongs to the report: it also appears where nothing was
    // written.
    EXPECT_EQ(failure([&] { run(io("putStr", {list({character('a'), character('b')}, boom)})); }),
              "ab\nProgram error: {boom}\n");
}

// countdown n is n characters 'x', made as they are demanded.
Name countdownName = NIL;
// Only 0 ends the string, so n must not be negative. For n = 2 the redex becomes 'x' : countdown
// 1, with the tail left unevaluated until the writer asks for it.
void countdown(int base) {
    machine::eval(stackAt(base + 1));
    if (machine::resultInt == 0) {
        machine::overwriteRedex(base, types::builtins().nameNil);
        return;
    }
    Cell rest = ap(countdownName, makeInt(machine::resultInt - 1));
    machine::overwriteRedexAp(base, prims::consChar('x'), rest);
}

// What is written is dropped, so a string many times the heap's size is
// written in the smallest heap.
TEST_F(IOTest, WrittenStringsAreNotRetained) {
    countdownName = routine("countdown", 1, countdown);
    // Twice as many characters as the smallest heap has cells, so the string could not be held
    // whole.
    const int length = 2 * MIN_HEAP_SIZE;
    // The string is deliberately not passed through keep: a reference to its head on the
    // evaluation stack would hold each cell as it is produced. The file test below builds a new
    // application for the same reason.
    EXPECT_EQ(run(io("putStr", {ap(countdownName, integer(length))})), "()");
    EXPECT_EQ(output(), std::string(length, 'x'));
    std::string file = path("long");
    EXPECT_EQ(run(io("writeFile", {string(file), ap(countdownName, integer(length))})), "()");
    EXPECT_EQ(contents(file), std::string(length, 'x'));
}

// force x = x evaluated, then []: a string that demands an action.
void force(int base) {
    // The value is dropped; x is evaluated just for what happens on the way.
    machine::eval(stackAt(base + 1));
    machine::overwriteRedex(base, types::builtins().nameNil);
}

// The redex of a string-writing action is a black hole while its string
// is produced: demanding the same action again fails instead of writing
// twice.
TEST_F(IOTest, WritingBlackHolesTheRedex) {
    Name forceName = routine("force", 1, force);
    // NIL is a placeholder, since the string has to refer to the action that contains it.
    Cell action = apply(row("putStr"), {NIL, failed, ok});
    // The action is ((putStr NIL) failed) ok, so two steps down the function side reach putStr
    // NIL, whose argument is replaced. The string becomes 'a' : force action, a cycle: asking for
    // its tail demands the action being run.
    snd(fst(fst(action))) = list({character('a')}, ap(forceName, action));
    // The index the next push will fill. The action is then read back from the stack, which keeps
    // it reachable during evaluation.
    const int slot = stackPointer() + 1;
    machine::push(action);
    EXPECT_EQ(failure([&] {
                  // This evaluates directly instead of through run, so it turns the scan off
                  // itself. failure turns it on again when the command ends.
                  setStackScan(false);
                  machine::eval(stackAt(slot));
              }),
              "a\nProgram error: {_Gc Black Hole}\n");
}

TEST_F(IOTest, TerminalInputIsNotEchoed) {
    // One line supplies three characters, 'a', 'b' and the newline that ends it; the fourth read
    // finds no more input. getChar and getCh take from the same line.
    testing_console::capture().lines = {"ab"};
    EXPECT_EQ(run(io("getChar", {})), "'a'");
    EXPECT_EQ(run(io("getCh", {})), "'b'");
    EXPECT_EQ(run(io("getChar", {})), "'\\n'");
    EXPECT_EQ(run(io("getChar", {})), "IOError: Illegal operation") << "the end of input";
    EXPECT_EQ(output(), "");
}

TEST_F(IOTest, StandardInputContentsAreLazyAndOnce) {
    testing_console::capture().lines = {"one", "two"};
    Cell contents = keep(result(io("getContents", {})));
    EXPECT_EQ(testing_console::capture().lines.size(), 2u) << "nothing is read before it is demanded";
    // Showing the string demands it to its end, which reads both lines and gives each its newline.
    EXPECT_EQ(show(contents), "\"one\\ntwo\\n\"");
    EXPECT_EQ(run(io("getContents", {})), "IOError: Illegal operation") << "standard input is semi-closed";
    // The stdin handle shares the state getContents changed, so reading through it is refused as
    // well.
    EXPECT_EQ(run(io("hGetChar", {row("stdin")})), "IOError: Illegal operation");
}

TEST_F(IOTest, WholeFiles) {
    std::string file = path("a.txt");
    // path has only named the file, so it does not exist yet.
    EXPECT_EQ(run(io("appendFile", {string(file), str("x")})), "IOError: File or variable not found: " + file)
        << "appending never creates a file";
    EXPECT_EQ(run(io("writeFile", {string(file), str("hello\n")})), "()");
    EXPECT_EQ(run(io("appendFile", {string(file), str("more")})), "()");
    EXPECT_EQ(contents(file), "hello\nmore");
    EXPECT_EQ(show(result(io("readFile", {string(file)}))), "\"hello\\nmore\"");

    std::string missing = path("missing.txt");
    EXPECT_EQ(run(io("readFile", {string(missing)})), "IOError: File or variable not found: " + missing);
    EXPECT_EQ(run(io("readFile", {string(directory)})), "IOError: File or variable not found: " + directory)
        << "a directory is not a file to read";
    std::string nowhere = directory + "/no/such/dir";
    EXPECT_EQ(run(io("writeFile", {string(nowhere), str("")})), "IOError: Cannot write to file: " + nowhere);
    // The name itself is 'a' : boom, so the failure happens while the name is evaluated, before a
    // file is looked for.
    EXPECT_EQ(failure([&] { run(io("readFile", {list({character('a')}, boom)})); }), "\nProgram error: {boom}\n")
        << "a failing name is a program error, not an IOError";
}

TEST_F(IOTest, BinaryFilesKeepEveryByte) {
    std::string file = path("b.bin");
    // A zero byte, a byte above 127 (200 is octal 310) and a newline are those that text handling
    // might cut short or alter.
    Cell bytes = list({character('\0'), character(static_cast<char>(200)), character('\n')});
    EXPECT_EQ(run(io("writeBinaryFile", {string(file), bytes})), "()");
    EXPECT_EQ(run(io("appendBinaryFile", {string(file), str("z")})), "()");
    // The length is given because the literal holds a zero byte, at which the plain constructor
    // would stop.
    EXPECT_EQ(contents(file), std::string("\0\310\nz", 4));
    EXPECT_EQ(text(result(io("readBinaryFile", {string(file)}))), std::string("\0\310\nz", 4));
}

// Names of 256 characters or more cannot be converted.
TEST_F(IOTest, LongNamesAreIllegal) {
    // Fills the name up to exactly 255 characters. The directory name has 19, so with the slash
    // there are 235 n's; one more makes 256. The longest name is accepted and merely not found.
    std::string longest = directory + "/" + std::string(255 - directory.size() - 1, 'n');
    std::string tooLong = longest + "n";
    EXPECT_EQ(run(io("readFile", {string(longest)})), "IOError: File or variable not found: " + longest);
    Cell n = keep(string(tooLong));
    for (const char* primitive : {"readFile", "writeFile", "appendFile", "getEnv", "openFile", "primSystem"}) {
        Cell action = io(primitive, {n});
        // The arity counts the two continuations, so 4 means one argument besides the name: a mode
        // for openFile, an empty string for writeFile and appendFile. The others have nothing more
        // to add.
        if (name(row(primitive)).arity == 4) action = ap(action, std::string(primitive) == "openFile" ? readMode : nil());
        EXPECT_EQ(run(action), "IOError: Illegal file name: " + tooLong) << primitive;
    }
}

// A write abandoned by a program error leaves the file incomplete; RESET
// closes it.
TEST_F(IOTest, AnAbandonedWriteIsClosedByReset) {
    std::string file = path("partial");
    EXPECT_EQ(failure([&] { run(io("writeFile", {string(file), list({character('a'), character('b')}, boom)})); }),
              "\nProgram error: {boom}\n");
    resetCommand();
    EXPECT_EQ(contents(file), "ab");
}

TEST_F(IOTest, ReadingThroughAHandle) {
    std::string empty = path("empty");
    create(empty, "");
    Cell h = keep(result(io("openFile", {string(empty), readMode})));
    ASSERT_TRUE(isTagged(h, HANDLE));
    EXPECT_EQ(run(io("hIsEOF", {h})), "True") << "the next read would find the end";
    EXPECT_EQ(run(io("hGetChar", {h})), "IOError: Illegal operation");
    // The failed read has not closed the handle, which can still be asked.
    EXPECT_EQ(run(io("hIsEOF", {h})), "True");

    std::string file = path("letters");
    create(file, "abcdef");
    h = keep(result(io("openFile", {string(file), readMode})));
    EXPECT_EQ(run(io("hIsEOF", {h})), "False");
    EXPECT_EQ(run(io("hGetChar", {h})), "'a'") << "the character looked at is read";
    // hIsEOF had to look at 'a' and the read then took it, so the position is 1. Positions count
    // from 0, which makes 4 the place of 'e' and leaves "f" for hGetContents.
    EXPECT_EQ(run(io("hGetPosn", {h})), "1");
    EXPECT_EQ(run(io("hSetPosn", {h, integer(4)})), "()");
    EXPECT_EQ(run(io("hGetChar", {h})), "'e'");
    EXPECT_EQ(run(io("hPutChar", {h, character('x')})), "IOError: Illegal operation") << "not writable";
    Cell rest = keep(result(io("hGetContents", {h})));
    EXPECT_EQ(run(io("hGetChar", {h})), "IOError: Illegal operation") << "semi-closed";
    EXPECT_EQ(show(rest), "\"f\"");
    // A semi-closed handle can still be closed once; after that it is closed for good.
    EXPECT_EQ(run(io("hClose", {h})), "()");
    EXPECT_EQ(run(io("hClose", {h})), "IOError: Illegal operation") << "already closed";

    // Contents not yet read when the handle is closed end there.
    h = keep(result(io("openFile", {string(file), readMode})));
    rest = keep(result(io("hGetContents", {h})));
    EXPECT_EQ(run(io("hClose", {h})), "()");
    // An empty string is shown as the empty list, not as a pair of quotes.
    EXPECT_EQ(show(rest), "[]");
}

TEST_F(IOTest, WritingThroughAHandle) {
    std::string file = path("out");
    Cell h = keep(result(io("openFile", {string(file), writeMode})));
    EXPECT_EQ(run(io("hPutStr", {h, str("ab")})), "()");
    EXPECT_EQ(run(io("hPutChar", {h, character('c')})), "()");
    EXPECT_EQ(run(io("hGetChar", {h})), "IOError: Illegal operation") << "not readable";
    // contents opens the file separately, so the characters must have left the handle's buffer
    // before the comparison.
    EXPECT_EQ(run(io("hFlush", {h})), "()");
    EXPECT_EQ(contents(file), "abc");
    EXPECT_EQ(run(io("hClose", {h})), "()");
    EXPECT_EQ(run(io("hPutChar", {h, character('d')})), "IOError: Illegal operation");
    EXPECT_EQ(run(io("hFlush", {h})), "IOError: Illegal operation");
    // The file already holds "abc"; append mode keeps that and adds the new character after it.
    h = keep(result(io("openFile", {string(file), appendMode})));
    EXPECT_EQ(run(io("hPutStr", {h, str("d")})), "()");
    EXPECT_EQ(run(io("hClose", {h})), "()");
    EXPECT_EQ(contents(file), "abcd");
}

TEST_F(IOTest, OpeningFailures) {
    std::string file = path("exists");
    create(file, "");
    // The file exists, so it is the mode that is refused.
    EXPECT_EQ(run(io("openFile", {string(file), readWriteMode})), "IOError: Illegal operation");
    std::string absent = path("absent");
    EXPECT_EQ(run(io("openFile", {string(absent), readMode})), "IOError: File or variable not found: " + absent)
        << "as readFile says";
    // Differs from readFile, which reports a directory as not found.
    EXPECT_EQ(run(io("openFile", {string(directory), readMode})), "IOError: Illegal operation");
    EXPECT_EQ(run(io("openBinaryFile", {string(file), readMode})), "{handle}");
}

TEST_F(IOTest, StandardHandles) {
    Cell in = row("stdin"), out = row("stdout"), err = row("stderr");
    struct Case {
        const char* test;
        Cell handle;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{{"hIsOpen", in, "True"},
                                           {"hIsClosed", in, "False"},
                                           {"hIsReadable", in, "True"},
                                           {"hIsWritable", in, "False"},
                                           {"hIsReadable", out, "False"},
                                           {"hIsWritable", out, "True"},
                                           {"hIsWritable", err, "True"}})
        EXPECT_EQ(run(io(c.test, {c.handle})), c.expected) << c.test;
    // primEqHandle answers a Bool directly and takes no continuations, hence show and not run.
    EXPECT_EQ(show(io("primEqHandle", {in, row("stdin")})), "True");
    EXPECT_EQ(show(io("primEqHandle", {in, out})), "False");

    EXPECT_EQ(run(io("hPutStr", {err, str("e")})), "()");
    EXPECT_EQ(run(io("hClose", {out})), "()");
    EXPECT_EQ(run(io("hPutChar", {out, character('x')})), "IOError: Illegal operation");
    EXPECT_EQ(run(io("hIsClosed", {out})), "True");
    EXPECT_EQ(run(io("putStr", {str("still")})), "()") << "the console stays usable";
    resetCommand();
    EXPECT_EQ(run(io("hPutChar", {out, character('!')})), "()") << "RESET opens the standard handles again";
    // Standard error and standard output land in one capture, which RESET does not empty: "e",
    // then "still", then "!". The refused write of 'x' adds nothing.
    EXPECT_EQ(output(), "estill!");
}

TEST_F(IOTest, EnvironmentAndArguments) {
    setenv("TARN_IO_TEST", "some value", 1);
    EXPECT_EQ(run(io("getEnv", {str("TARN_IO_TEST")})), "\"some value\"");
    // Makes the next lookup fail and keeps the variable from reaching later tests in this process.
    unsetenv("TARN_IO_TEST");
    EXPECT_EQ(run(io("getEnv", {str("TARN_IO_TEST")})), "IOError: File or variable not found: TARN_IO_TEST");
    EXPECT_EQ(run(io("primArgc", {})), "1");
    // With a count of 1, index 0 is the single valid one; 1 and -1 probe both sides of it.
    EXPECT_EQ(run(io("primArgv", {integer(0)})), "\"Tarn\"");
    EXPECT_EQ(run(io("primArgv", {integer(1)})), "IOError: Illegal operation");
    EXPECT_EQ(run(io("primArgv", {integer(-1)})), "IOError: Illegal operation");
    EXPECT_EQ(run(io("primGC", {})), "()");
    // A console with no user to run it for runs no command.
    EXPECT_EQ(failure([&] { run(io("primSystem", {str("ls")})); }), "ERROR: \nCannot execute: ls\n\n");
}

TEST_F(IOTest, References) {
    Cell r = keep(result(io("newRef", {integer(1)})));
    Cell other = keep(result(io("newRef", {integer(1)})));
    EXPECT_EQ(show(r), "{mutable variable}");
    EXPECT_EQ(run(io("getRef", {r})), "1");
    EXPECT_EQ(run(io("setRef", {r, integer(2)})), "()");
    // Read back through the same reference to show that setRef changed it in place; the other
    // reference, made with an equal value, still holds 1.
    EXPECT_EQ(run(io("getRef", {r})), "2");
    EXPECT_EQ(run(io("getRef", {other})), "1");
    EXPECT_EQ(show(io("eqRef", {r, r})), "True");
    EXPECT_EQ(show(io("eqRef", {r, other})), "False") << "equal contents, different references";
    Cell lazy = result(io("newRef", {boom}));
    EXPECT_TRUE(isTagged(lazy, MUT_VAR)) << "the contents are not evaluated";
}

TEST_F(IOTest, IOErrorValuesAndTexts) {
    const types::Builtins& b = types::builtins();
    Cell user = keep(io("userError", {str("m")}));
    Cell fileName = keep(ap(b.ioErrorTable[0], str("n")));
    Cell notFound = keep(ap(b.ioErrorTable[1], str("n")));
    Cell cannotWrite = keep(ap(b.ioErrorTable[2], str("n")));
    // This error takes no argument, so the constructor itself is the value, with no application to
    // build or keep.
    Cell illegal = b.ioErrorNullary;
    Cell endOfFile = keep(ap(b.ioErrorUnary[1], row("stdin")));
    struct Case {
        Cell error;
        const char* text;
        const char* fileName;
        const char* handle;
        const char* illegalOperation;
        const char* endOfFile;
    };
    // The end-of-file error counts as an illegal operation too and shares its text, but it alone
    // carries a handle. The last row passes Nothing, which is not an I/O error, to reach the
    // fallback text and the negative answers.
    for (const Case& c : std::vector<Case>{
             {user, "User error: m", "Nothing", "Nothing", "False", "False"},
             {fileName, "Illegal file name: n", "Just \"n\"", "Nothing", "False", "False"},
             {notFound, "File or variable not found: n", "Just \"n\"", "Nothing", "False", "False"},
             {cannotWrite, "Cannot write to file: n", "Just \"n\"", "Nothing", "False", "False"},
             {illegal, "Illegal operation", "Nothing", "Nothing", "True", "False"},
             {endOfFile, "Illegal operation", "Nothing", "Just {handle}", "True", "True"},
             {nothingName, "Unrecognised I/O exception!", "Nothing", "Nothing", "False", "False"}}) {
        // Compared as plain characters through text; the queries below go through show, so their
        // strings appear quoted.
        EXPECT_EQ(text(io("primShowIOError", {c.error})), c.text);
        EXPECT_EQ(show(io("ioeGetFileName", {c.error})), c.fileName) << c.text;
        EXPECT_EQ(show(io("ioeGetHandle", {c.error})), c.handle) << c.text;
        EXPECT_EQ(show(io("isIllegalOperation", {c.error})), c.illegalOperation) << c.text;
        EXPECT_EQ(show(io("isEOFError", {c.error})), c.endOfFile) << c.text;
    }
    EXPECT_EQ(show(io("isUserError", {user})), "True");
    EXPECT_EQ(show(io("isUserError", {illegal})), "False");
    for (const char* test : {"isAlreadyExistsError", "isDoesNotExistError", "isAlreadyInUseError", "isFullError",
                             "isPermissionError"})
        EXPECT_EQ(show(io(test, {boom})), "False") << test << " does not evaluate its argument";
}

}  // namespace
