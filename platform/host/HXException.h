// HXException: the host exception. Every error the toolkit reports to the host is one:
// an error code (the toolkit's are -5050xxx, the host's own small negative numbers), the
// catalogue messages that say what went wrong and, optionally, an error document the
// host can show. It is raised through BRNThrowable::hurl, so every raise and pass-on
// leaves its place in the back-trace.
#pragma once

#include <cstdint>
#include <string>

#include "core/BRNMessage.h"
#include "core/BRNThrowable.h"
#include "dom/BRNIDOM.h"

//! The exception the host receives: a code, one or more catalogue messages, an optional document.
class HXException : public BRNThrowable {
public:
    HXException(long code, const BRNMessageComponents& messages) : BRNThrowable(code), m_messages(messages) {}

    //! An exception carrying the given messages, in order.
    static HXException CreateException(long code, const BRNMessageComponents& messages);
    //! An exception carrying one message without parameters.
    static HXException CreateException(long code, const std::string& catalogue, uint32_t number);
    //! An exception carrying one message whose one parameter (%1) is `text`, also when it is empty.
    static HXException CreateException(long code, const std::string& catalogue, uint32_t number,
                                       const I18NString& text);
    //! An exception carrying one message of a query report: the parameters are always text1, the
    //! number and text2, so %1, %2 and %3 name the same values in every report, empty texts included.
    //! A whole number is an integer parameter; any other is its decimal text.
    static HXException CreateException(long code, const std::string& catalogue, uint32_t number,
                                       const I18NString& text1, double numberParm, const I18NString& text2);

    //! Appends one more message (an exception may report many).
    void AddMessage(const BRNMessage& message) { m_messages.append(message); }
    //! Attaches a document element (the error document) to the exception; a null element detaches.
    void SetDOM(const BRNIDOM_Element& element) { m_dom = element; }
    //! The attached element; null when none is attached.
    const BRNIDOM_Element& GetDOM() const { return m_dom; }
    //! The messages, in the order they were given.
    const BRNMessageComponents& GetMessages() const { return m_messages; }

    //! Every message formatted, one per line; the code alone when there is no message.
    I18NString getMessageText() const override;

protected:
    [[noreturn]] void raise() const override { throw *this; }

private:
    BRNMessageComponents m_messages;
    BRNIDOM_Element m_dom;
};
