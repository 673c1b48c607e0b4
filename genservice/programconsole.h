#pragma once
// What the service takes from the system it starts on: its arguments as UTF-8, and standard
// streams that pass bytes as they are (on Windows the arguments are read as UTF-16, and the
// streams are set to binary, so that the log's lines end in "\n" alone).
#include <string>
#include <vector>

namespace zr::genservice {

// The arguments after the program's name.
std::vector<std::string> programArguments(int argc, char** argv);

// Once, before anything is written.
void prepareStandardStreams();

} // namespace zr::genservice
