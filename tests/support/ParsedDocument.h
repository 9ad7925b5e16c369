// Documents of the tests, read from text by the platform's parser. A text that does not
// parse fails the calling test with the parser's error and gives a null document.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dom/BRNIDOM.h"

//! The document that `text` holds.
inline BRNIDOM_Document ParseDocument(const std::string& text) {
    BRNIDOM_Parser parser;
    EXPECT_NE(parser.parse(text.data(), text.size()), 0) << parser.getErrorText().toUtf8();
    return parser.getDocument();
}
