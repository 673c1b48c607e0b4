#pragma once
// A register header split into C tokens as the preprocessor sees them: comments and line
// continuations gone, each token with its line, and the lines of the header's
// "Configuration" comment block kept aside.
#include "generator/headerreader.h"

#include <string_view>
#include <vector>

namespace zr::generator {

struct HeaderToken {
    std::string_view text;
    int line = 0;
    bool startsLine = false; // the first token of its (logical) line: a '#' there opens a directive
};

struct LexedHeader {
    std::vector<HeaderToken> tokens;
    // The lines after "Configuration" in the first comment block that has such a line.
    std::vector<HeaderCommentLine> configurationLines;
    // The line of a comment that never ends, which stops the reading; 0 when all end.
    int unendedCommentLine = 0;
};

// The tokens view `text`, which must outlive them.
LexedHeader lexHeader(std::string_view text);

} // namespace zr::generator
