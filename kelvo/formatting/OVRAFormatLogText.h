// The messages of the formatting log. Outside text (format strings and their values,
// property names, data-source names, paths from the configuration) reaches the log only
// as an argument of a message whose fixed text is the toolkit's own, and every argument
// is shown escaped and bounded, so no value can start a second entry, break the XML a
// host reads entries into, or make an entry long. The logging calls take these messages,
// never a text put together by hand.
#pragma once

#include <initializer_list>

#include "core/I18NString.h"

namespace OVRAFormat {

//! A formatting-log message: fixed text with "%1" to "%9" standing for its arguments.
class LogText {
public:
    //! One argument: an outside text, shown escaped and bounded, or a message made before,
    //! shown as it is.
    class Argument {
    public:
        Argument(const I18NString& text);
        Argument(const char* text);
        Argument(const LogText& message);

    private:
        friend class LogText;
        I18NString m_shown;
    };

    //! A message of fixed text only.
    LogText(const char* fixedText);
    //! The fixed text with each placeholder replaced by its argument; a placeholder
    //! without an argument is the internal error.
    LogText(const char* fixedText, std::initializer_list<Argument> arguments);

    //! XML the DOM writer wrote (the writer escapes what values hold): shown whole, with
    //! its markup, and only its control characters escaped, so that the element a report
    //! is about can be found in its document.
    static LogText WrittenXml(const I18NString& xml);

    //! Appends a further message; a report of several lines is still one entry.
    LogText& operator+=(const LogText& more);

    //! The text the log shows.
    const I18NString& GetText() const { return m_text; }

private:
    LogText() = default;
    I18NString m_text;
};

}  // namespace OVRAFormat
