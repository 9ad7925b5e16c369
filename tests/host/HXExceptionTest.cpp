// The host exception: codes, message parameters, the attached document and the back-trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dom/BRNIDOM.h"
#include "host/HXException.h"

namespace {
// Flattens the parameters of the first message into texts that can be compared. An integer
// parameter gets a leading "#", so the number 3 ("#3") cannot pass for the text "3". The exception
// must hold at least one message, because at(0) throws on an empty list.
std::vector<std::string> parmTexts(const HXException& e) {
    std::vector<std::string> out;
    for (const auto& p : e.GetMessages().getMessages().at(0).getParms())
        out.push_back((p.getKind() == BRNMessageParm::INTEGER ? "#" : "") + p.toText().toUtf8());
    return out;
}

// Raises from a line of its own, so the recorded location can be told apart from the caller's
// line. `operation` ends up in the first back-trace entry.
[[noreturn]] void raiseAt(const char* operation) {
    HXException::CreateException(-5050092, "kelvotrzmsgs", 0x99da51db, "Sales").hurl(BRN_HERE, operation);
}
}  // namespace

TEST(HXException, FactoriesKeepCodeCatalogueNumberAndParameters) {
    const HXException plain = HXException::CreateException(-5, "vkapimsgs", 0xa2d44ff0);
    EXPECT_EQ(plain.getErrorCode(), -5);
    ASSERT_EQ(plain.GetMessages().getMessages().size(), 1u);
    EXPECT_EQ(plain.GetMessages().getMessages()[0].getCatalogue(), "vkapimsgs");
    // The number is above INT_MAX, so it has to be kept and compared as unsigned.
    EXPECT_EQ(plain.GetMessages().getMessages()[0].getNumber(), 0xa2d44ff0u);
    EXPECT_TRUE(parmTexts(plain).empty());

    // The one-text form always has its parameter, an empty text included.
    EXPECT_EQ(parmTexts(HXException::CreateException(-5050105, "kelvotrzmsgs", 0x99dc4e3b, "rules.xml")),
              std::vector<std::string>{"rules.xml"});
    // An empty text still counts as one parameter; dropping it would leave the list empty, as for
    // the form without a text.
    EXPECT_EQ(parmTexts(HXException::CreateException(-5050105, "kelvotrzmsgs", 0x99dc4e3b, I18NString())),
              std::vector<std::string>{""});

    // A prepared set of messages is taken over whole: both stay separate entries under the one
    // error code.
    BRNMessageComponents two;
    two.append(BRNMessage("kelvotrzmsgs", 1)).append(BRNMessage("kelvotrzmsgs", 2));
    const HXException many = HXException::CreateException(-5050013, two);
    EXPECT_EQ(many.getErrorCode(), -5050013);
    EXPECT_EQ(many.GetMessages().getMessages().size(), 2u);
}

TEST(HXException, QueryReportFormOrdersItsParametersLikeTheReport) {
    struct Case { const char* text1; double number; const char* text2; std::vector<std::string> parms; };
    // The number always sits between the two texts, and no parameter is left out for being empty
    // or zero, since that would shift the ones after it. It arrives as a double: a whole value
    // such as -7 becomes an integer parameter ("#-7"), while 2.5 becomes the plain text "2.5".
    const std::vector<Case> cases = {
        {"Sales", 3, "[Time]", {"Sales", "#3", "[Time]"}},
        {"", 3, "[Time]", {"", "#3", "[Time]"}},      // an empty first text keeps its place
        {"Sales", 0, "", {"Sales", "#0", ""}},        // an empty second text stays
        {"", -7, "", {"", "#-7", ""}},
        {"x", 2.5, "y", {"x", "2.5", "y"}},            // a fraction is written as a text
    };
    for (const auto& c : cases) {
        const HXException e = HXException::CreateException(-5050021, "kelvotrzmsgs", 0x99d74591, c.text1, c.number, c.text2);
        EXPECT_EQ(parmTexts(e), c.parms) << c.text1 << "/" << c.number << "/" << c.text2;
        EXPECT_EQ(e.getErrorCode(), -5050021);
    }
}

TEST(HXException, MessageTextHoldsEveryMessageOrTheCode) {
    HXException e = HXException::CreateException(-5050092, "kelvotrzmsgs", 0x99da51db, "NoSuchCube");
    // A second message is needed for the line break checked below, and it shows that messages
    // added after creation enter the text too.
    e.AddMessage(BRNMessage("kelvotrzmsgs", 0x99d12472));
    const std::string text = e.getMessageText().toUtf8();
    EXPECT_NE(text.find("NoSuchCube"), std::string::npos) << text;
    EXPECT_NE(text.find('\n'), std::string::npos) << "one line per message: " << text;
    // what() must give the same text as getMessageText, so a handler that knows only the standard
    // exception interface loses nothing.
    EXPECT_EQ(std::string(e.what()), text);

    // Without messages there is no text to build, so the error code stands in for it.
    const HXException bare(-5050002, BRNMessageComponents());
    EXPECT_NE(bare.getMessageText().toUtf8().find("-5050002"), std::string::npos);
}

TEST(HXException, CarriesItsDocumentThroughARaise) {
    // Declared outside the block so that the element outlives the document handle: after the
    // closing brace this element alone refers to the document.
    BRNIDOM_Element attached;
    {
        BRNIDOM_Document doc = BRNIDOM_Document::create("VOSKQuery");
        attached = doc.createElement("Response");
        attached.setAttribute("code", "-5050092");
    }
    HXException e = HXException::CreateException(-5050092, "kelvotrzmsgs", 0x99da51db, "Sales");
    EXPECT_TRUE(e.GetDOM().isNull());
    // Attached before the raise, since the handler below reads the document from the exception it
    // catches.
    e.SetDOM(attached);
    attached = BRNIDOM_Element();  // the exception alone keeps the document alive now
    try {
        e.hurl(BRN_HERE, "test");
    } catch (const HXException& caught) {
        ASSERT_FALSE(caught.GetDOM().isNull());
        EXPECT_EQ(caught.GetDOM().getTagName(), "Response");
        EXPECT_EQ(caught.GetDOM().getAttribute("code"), "-5050092");
    }
    // Setting a null element detaches the document again; `e` itself is still usable after having
    // been raised.
    e.SetDOM(BRNIDOM_Element());
    EXPECT_TRUE(e.GetDOM().isNull());
}

TEST(HXException, HurlRaisesTheHostExceptionAndTheBackTraceGrowsWithEachPassOn) {
    long throwLine = 0, rethrowLine = 0;
    try {
        try {
            // __LINE__ + 1 has to name the line of the raiseAt call, so nothing may be inserted
            // between the two statements. The same holds for rethrowLine and BRN_RETHROW.
            throwLine = __LINE__ + 1;
            raiseAt("OVRAQuery::ProcessQuery");
        } catch (BRNThrowable& e) {
            rethrowLine = __LINE__ + 1;
            // Passing on through a reference to the base class keeps the exception's real type,
            // which the outer handler depends on, and adds a second entry to the same trace.
            BRN_RETHROW(e);
        }
        FAIL() << "not raised";
    } catch (const HXException& e) {  // caught as its own class, not only as a throwable
        EXPECT_EQ(e.getErrorCode(), -5050092);
        const auto& trace = e.getBackTrace();
        // The size is asserted first because both entries are indexed below. The raise comes first
        // and the pass-on second.
        ASSERT_EQ(trace.size(), 2u);
        EXPECT_EQ(trace[0].tag, "BRN_THROW");
        EXPECT_EQ(trace[0].operation, "OVRAQuery::ProcessQuery");
        EXPECT_GT(trace[0].location.line, 0);
        EXPECT_NE(trace[0].location.line, throwLine);  // recorded where hurl was called, in raiseAt
        EXPECT_EQ(trace[1].tag, "BRN_RETHROW");
        EXPECT_EQ(trace[1].location.line, rethrowLine);
        EXPECT_NE(std::string(trace[1].location.file).find("HXExceptionTest"), std::string::npos);
    }
}
