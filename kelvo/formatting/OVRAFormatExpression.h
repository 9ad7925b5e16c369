// Expressions of the format rules: the rules that belong to one keyword of the request
// vocabulary (an operator such as " / ", a function such as "SIN"). An expression carries
// its own type transformation, if any; its per-property lists live in the service, keyed
// by the expression's name.
#pragma once

#include <cstdint>

#include "core/BRNReferenceCount.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "formatting/OVRAFormatTransformation.h"

namespace OVRAFormat {

//! The rules of one keyword.
class Expression : public BRNReferenceCount {
public:
    //! A null type transformation means the expression has none.
    Expression(const I18NString& name, const I18NString& keyword,
               const BRNSmartPointer<TypeTransformation>& typeTransformation)
        : m_name(name), m_keyword(keyword), m_typeTransformation(typeTransformation) {}

    //! The expression's name ("Division").
    const I18NString& GetExpressionName() const { return m_name; }
    //! The keyword the resolution finds it by (" / ", blanks included).
    const I18NString& GetMdxKeyword() const { return m_keyword; }
    //! 1 when it has its own type transformation.
    int32_t HasTypeTransformation() const { return m_typeTransformation ? 1 : 0; }
    //! Applies its own type transformation; the internal error when it has none.
    int32_t ApplyTypeTransformation() const;

private:
    const I18NString m_name;
    const I18NString m_keyword;
    const BRNSmartPointer<TypeTransformation> m_typeTransformation;
};

}  // namespace OVRAFormat
