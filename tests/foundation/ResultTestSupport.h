// What the result suites share: a query whose text null order a test sets as a request
// would, and a probe for the errors results raise (code and operation).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/BRNThrowable.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRAStringIds.h"
#include "support/RaisedError.h"
#include "support/TestConnection.h"
#include "util/VOSKI18Nres.h"

namespace resulttest {

//! A query whose request options a test gives.
class OptionQuery : public TestQuery {
public:
    using TestQuery::TestQuery;

    //! Reads the text-null-order option: missing values before texts (1) or after them (0).
    void SetTextNullOrder(int nullsFirst) {
        const auto word = [](uint32_t id) { return VOSKI18Nres::getString(id).toUtf8(); };
        const std::string request = "<Request><Query/><" + word(OVRAStr::ComparisonOption) + " " +
                                    word(OVRAStr::ValueAttr) + "=\"" +
                                    word(nullsFirst ? OVRAStr::ComparisonOnWord : OVRAStr::ComparisonOffWord) +
                                    "\"/></Request>";
        BRNIDOM_Parser parser;
        ASSERT_NE(parser.parse(request.data(), request.size()), 0) << parser.getErrorText().toUtf8();
        ReadOptions(parser.getDocument().getDocumentElement());
        ASSERT_EQ(GetTextNullOrder(), static_cast<uint32_t>(nullsFirst));
    }
};

using ::Raised;
using ::RaisedBy;

}  // namespace resulttest
