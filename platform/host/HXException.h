// HXException: the host exception. Every error the toolkit reports to the host is one:
// an error code (the toolkit's are -5050xxx), the catalogue messages that say what went
// wrong and, optionally, an error document the host can show.
#pragma once

#include <cstdint>
#include <string>

#include "core/BRNMessage.h"
#include "core/BRNThrowable.h"
#include "dom/BRNIDOM.h"

class HXException : public BRNThrowable {
public:
    HXException(long code, const BRNMessageComponents& messages) : BRNThrowable(code), m_messages(messages) {}

    static HXException CreateException(long code, const BRNMessageComponents& messages);
    static HXException CreateException(long code, const std::string& catalogue, uint32_t number);
    static HXException CreateException(long code, const std::string& catalogue, uint32_t number, const I18NString& text);

    //! Attaches a document element (the error document) to the exception.
    void SetDOM(const BRNIDOM_Element& element) { m_dom = element; }
    const BRNIDOM_Element& GetDOM() const { return m_dom; }
    const BRNMessageComponents& GetMessages() const { return m_messages; }

    I18NString getMessageText() const override { return m_messages.format(); }

protected:
    [[noreturn]] void raise() const override { throw *this; }

private:
    BRNMessageComponents m_messages;
    BRNIDOM_Element m_dom;
};
