#pragma once
// What the program takes from the system it starts on: its arguments as UTF-8, and standard
// streams that pass bytes as they are. On Windows the arguments are read as UTF-16 (the ANSI
// code page cannot hold every file name) and the streams are set to binary, so that a
// header or an archive on standard output is the same bytes as the file.
#include <string>
#include <vector>

namespace zr::cli {

// The arguments after the program's name.
std::vector<std::string> programArguments(int argc, char** argv);

// Once, before anything is written.
void prepareStandardStreams();

} // namespace zr::cli
