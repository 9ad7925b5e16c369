// Rendering of values. The format description is outside text to the host: it is read by
// the platform's parser, and a description that does not read leaves the number in full.
#include "HostCellText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "HostResult.h"
#include "dom/BRNIDOM.h"

namespace {

//! What the format description says of numbers.
struct NumberFormat {
    std::string type;  //!< numberFormat, percentFormat, currencyFormat...; empty: no description
    int decimals = 0;
    int scale = 0;
    bool grouping = false;
    std::string groupDelimiter = ",";
    std::string decimalDelimiter = ".";
};

// Every early return leaves type empty, which Render takes as "no usable description" and answers
// with value.text.
NumberFormat ReadFormat(const std::string& description) {
    NumberFormat format;
    if (description.empty()) return format;
    BRNIDOM_Parser parser;
    if (!parser.parse(description.data(), description.size())) return format;
    const BRNIDOM_Element wrapper = parser.getDocument().getDocumentElement();
    // The settings sit on the wrapper's first element child, so whitespace text or comments ahead
    // of it are stepped over.
    BRNIDOM_Node inner = wrapper.isNull() ? BRNIDOM_Node() : wrapper.getFirstChild();
    while (!inner.isNull() && inner.getNodeType() != BRNIDOM_Node::ELEMENT_NODE) inner = inner.getNextSibling();
    if (inner.isNull()) return format;
    const BRNIDOM_Element element = inner.toElement();
    format.type = element.getLocalName().toUtf8();
    // A missing or empty attribute gives the fallback. Other text goes through strtol, which
    // yields 0 when no digits lead, and is then clamped: a decimalSize of "20" becomes 15.
    const auto number = [&](const char* name, int fallback, int low, int high) {
        const std::string text = element.getAttribute(name).toUtf8();
        if (text.empty()) return fallback;
        const long value = std::strtol(text.c_str(), nullptr, 10);
        return value < low ? low : value > high ? high : static_cast<int>(value);
    };
    format.decimals = number("decimalSize", 0, 0, 15);
    format.scale = number("scale", 0, -15, 15);
    format.grouping = element.getAttribute("useGrouping").toUtf8() == "true";
    // hasAttribute tells a delimiter deliberately set to empty from one not given; only the latter
    // keeps the default.
    if (element.hasAttribute("groupDelimiter")) format.groupDelimiter = element.getAttribute("groupDelimiter").toUtf8();
    if (element.hasAttribute("decimalDelimiter"))
        format.decimalDelimiter = element.getAttribute("decimalDelimiter").toUtf8();
    return format;
}

std::string Fixed(double number, const NumberFormat& format) {
    // The largest double has 309 digits before the point; with the point, at most 15 decimals and
    // the terminator it still fits.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", format.decimals, std::fabs(number));
    std::string text(digits);
    const size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    if (format.grouping)
        for (size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, format.groupDelimiter);
    // A value that rounds to zero shows no sign.
    const bool negative = number < 0 && text.find_first_not_of("0.") != std::string::npos;
    return (negative ? "-" : "") + whole + (fraction.empty() ? "" : format.decimalDelimiter + fraction);
}

}  // namespace

std::string HostCellText::Render(const HostValue& value) {
    switch (value.state) {
        case 0: break;
        case 1: return "";
        case 2: return "#N/A";
        default: return "#ERR";
    }
    if (!value.isNumber) return value.text;
    // Infinities and NaN have no digits to round or group, so they keep the delivered text.
    if (!std::isfinite(value.number)) return value.text;
    const NumberFormat format = ReadFormat(value.format);
    if (format.type.empty()) return value.text;
    // Neither the scale nor its symbol applies here: 0.256 with one decimal gives 25.6%.
    if (format.type == "percentFormat") return Fixed(value.number * 100, format) + "%";
    // With scale -3, one decimal and grouping, 1234567 becomes 1234.567 and prints as 1,234.6
    // before the scale symbol.
    const std::string number = Fixed(value.number * std::pow(10.0, format.scale), format) + value.scale;
    return value.currency + number;
}
