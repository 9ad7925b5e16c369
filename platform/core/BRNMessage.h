// Catalogue messages: a message is a catalogue name, a 32-bit message number and its
// parameters in order; BRNMessageComponents carries one or more messages (an exception
// may report many); BRNMessageFile formats a message from its catalogue's text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/I18NString.h"

//! One parameter of a message: a text, or an integer (parameter kind 2).
class BRNMessageParm {
public:
    enum Kind_e { TEXT = 1, INTEGER = 2 };
    BRNMessageParm(const I18NString& text) : m_kind(TEXT), m_text(text) {}  // NOLINT
    BRNMessageParm(const char* text) : m_kind(TEXT), m_text(text) {}        // NOLINT
    //! An integer parameter (kind 2, INTEGER); asked for as TEXT, it is the integer's text.
    BRNMessageParm(long long value, Kind_e kind)
        : m_kind(kind), m_text(kind == TEXT ? I18NString::fromInt(value) : I18NString()), m_int(value) {}

    Kind_e getKind() const { return m_kind; }
    const I18NString& getText() const { return m_text; }
    long long getInteger() const { return m_int; }
    //! The parameter as it appears in a formatted message.
    I18NString toText() const { return m_kind == INTEGER ? I18NString::fromInt(m_int) : m_text; }

    bool operator==(const BRNMessageParm& o) const {
        return m_kind == o.m_kind && m_text == o.m_text && m_int == o.m_int;
    }

private:
    Kind_e m_kind;
    I18NString m_text;
    long long m_int = 0;
};

//! A message of a catalogue with its parameters.
class BRNMessage {
public:
    BRNMessage(std::string catalogue, uint32_t number) : m_catalogue(std::move(catalogue)), m_number(number) {}

    BRNMessage& addParm(const BRNMessageParm& parm) { m_parms.push_back(parm); return *this; }
    const std::string& getCatalogue() const { return m_catalogue; }
    uint32_t getNumber() const { return m_number; }
    const std::vector<BRNMessageParm>& getParms() const { return m_parms; }
    //! The formatted text, from the catalogue.
    I18NString format() const;

    bool operator==(const BRNMessage& o) const {
        return m_catalogue == o.m_catalogue && m_number == o.m_number && m_parms == o.m_parms;
    }

private:
    std::string m_catalogue;
    uint32_t m_number;
    std::vector<BRNMessageParm> m_parms;
};

//! The messages one report or exception carries, in order.
class BRNMessageComponents {
public:
    BRNMessageComponents() = default;
    explicit BRNMessageComponents(const BRNMessage& m) { append(m); }
    //! Components holding one message without parameters yet.
    BRNMessageComponents(const std::string& catalogue, uint32_t number) { append(BRNMessage(catalogue, number)); }

    BRNMessageComponents& append(const BRNMessage& m) { m_messages.push_back(m); return *this; }
    //! Appends a parameter to the last message; without a message there is nothing to add to.
    BRNMessageComponents& addParm(const BRNMessageParm& parm) {
        if (!m_messages.empty()) m_messages.back().addParm(parm);
        return *this;
    }
    const std::vector<BRNMessage>& getMessages() const { return m_messages; }
    bool empty() const { return m_messages.empty(); }
    //! Every message formatted, one per line.
    I18NString format() const;

private:
    std::vector<BRNMessage> m_messages;
};

//! A message catalogue, read from the texts compiled into the platform
//! (platform/resources/<catalogue>.txt). Each line holds a message number in
//! hexadecimal, with or without "0x" (at most 8 digits), then blanks, then the text; empty
//! lines and lines beginning with '#' are comments, and a line whose number cannot be
//! read is skipped. Texts hold %1 ... %9 where parameters go; %% is a percent sign.
class BRNMessageFile {
public:
    explicit BRNMessageFile(const std::string& catalogue);

    bool isValid() const { return m_texts != nullptr; }
    //! The raw text of a message number; empty when the catalogue lacks it.
    I18NString getRawText(uint32_t number) const;
    bool hasMessage(uint32_t number) const;
    //! The message's text with its parameters substituted. A number the catalogue lacks
    //! gives a text naming the catalogue, the number and the parameters.
    I18NString format(const BRNMessage& message) const;

    //! Substitutes %1 ... %9 of `text` with the parameters and %% with a percent sign.
    //! A marker without its parameter is dropped; a '%' followed by anything else stays.
    //! Parameter texts are inserted as they are, never scanned for markers themselves.
    static I18NString substitute(const I18NString& text, const std::vector<BRNMessageParm>& parms);

    //! The messages of a catalogue text in the form described above, by number (a later
    //! line with the same number replaces an earlier one).
    static std::map<uint32_t, I18NString> parseText(std::string_view text);

private:
    std::string m_catalogue;
    const std::map<uint32_t, I18NString>* m_texts;  //!< owned by the process-wide registry; null when unknown
};
