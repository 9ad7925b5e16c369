// HostCellText: how kelvo-host writes a value for people, from what the toolkit delivers
// with it: the value and its type, the format description (the XML format string of its
// property set), the currency symbol and the scale symbol. The toolkit formats nothing for
// the host; this is the host's own rendering.
//
// A number is written with the description's decimal size (none given: 0), grouped when
// it says so, in its delimiters; a percent format shows a hundred times the value with a
// "%", a currency format the currency symbol first, a scale (-3: thousands) the scaled
// value with the scale symbol. A number without a description is written in full. A null
// value is blank, a value that is not applicable "#N/A", an error "#ERR".
#pragma once

#include <string>

struct HostValue;

//! The text of a value for people.
class HostCellText {
public:
    static std::string Render(const HostValue& value);
};
