// Error lines of kelvo-host: "kelvo-host: error <code> (0x<message number>): <text>", with
// " [at <path>]" when the error document names where in the request it was found.
#include "HostErrors.h"

#include <cstdio>
#include <ostream>

#include "core/BRNThrowable.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "host/HXWXMLUtil.h"
#include "util/VOSKI18Nres.h"

namespace {

// Zero-padded to eight digits, so 255 gives 0x000000ff; ten characters and the terminator fit the
// buffer.
std::string Hex(uint32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", number);
    return text;
}

std::string Text(uint32_t id) { return VOSKI18Nres::getString(id).toUtf8(); }

}  // namespace

void HostErrors::Line(std::ostream& err, const std::string& text) { err << "kelvo-host: " << text << '\n'; }

std::string HostErrors::Printable(const std::string& text) {
    std::string shown;
    // The bytes must be unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
    // negative, pass the test below 0x20 and be escaped. A newline becomes \x0a, so it cannot
    // split an error line.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

void HostErrors::Report(std::ostream& err, const BRNThrowable& error) {
    const auto* host = dynamic_cast<const HXException*>(&error);
    // Without catalogue messages there is no message number to show, so the throwable's own code
    // and text make a single line.
    if (!host || host->GetMessages().empty()) {
        Line(err, "error " + std::to_string(error.getErrorCode()) + ": " +
                      Printable(error.getMessageText().toUtf8()));
        return;
    }
    const std::vector<BRNMessage>& messages = host->GetMessages().getMessages();
    // The error document lists the query's reports in the order of the messages.
    std::vector<BRNIDOM_Element> listed;
    // Without a document the list stays empty and cannot match the message count, which is at
    // least one here.
    if (!host->GetDOM().isNull())
        HXWXMLUtil::FindAllDescendantElements(host->GetDOM(), VOSKI18Nres::getString(OVRAStr::ErrorElement), listed);
    for (size_t i = 0; i < messages.size(); ++i) {
        std::string code = std::to_string(error.getErrorCode());
        std::string text = messages[i].format().toUtf8();
        std::string where;
        // Pairing by index holds only when the counts agree; otherwise each message keeps the
        // exception's code and its own formatted text.
        if (listed.size() == messages.size()) {
            code = listed[i].getAttribute(Text(OVRAStr::ErrorCodeAttr)).toUtf8();
            text = listed[i].getAttribute(Text(OVRAStr::ErrorMessageAttr)).toUtf8();
            const std::string context = listed[i].getAttribute(Text(OVRAStr::ErrorContextAttr)).toUtf8();
            if (!context.empty()) where = " [at " + context + "]";
        }
        // The number comes from the message even when code and text come from the document. The
        // path is joined before Printable so that it is escaped too.
        Line(err, "error " + code + " (" + Hex(messages[i].getNumber()) + "): " + Printable(text + where));
    }
}
