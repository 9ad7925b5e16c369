// The reader of metadata request documents: everything is read and checked aside first and
// handed to the metadata query only when the whole request is sound.
#include "host/HXWMetadataRequest.h"

#include <map>
#include <vector>

#include "core/BRNThrowable.h"
#include "host/HXException.h"
#include "host/HXWMetadataQuery.h"
#include "host/HXWXMLUtil.h"

namespace {

//! Raises the malformed-request error saying `what`.
[[noreturn]] void Malformed(const char* what) {
    BRN_THROW_OP(HXException::CreateException(HXWMetadataRequest::MALFORMED_REQUEST_CODE, "vkapimsgs",
                                              HXWMetadataRequest::MALFORMED_REQUEST_MSG, I18NString(what)),
                 "HXWMetadataRequest::Read");
    // Reaching this would be undefined behaviour: the throw above must not return, as callers rely
    // on [[noreturn]] and have no fallback after the call.
    __builtin_unreachable();
}

//! The unsigned decimal 32-bit number of the attribute `name`, 0 when it is absent.
uint32_t ReadNumber(const BRNIDOM_Element& element, const char* name, const char* what) {
    if (!element.hasAttribute(name)) return 0;
    const I18NString text = element.getAttribute(name);
    // An attribute that is present but empty is refused, unlike an absent one; without this test
    // the loop would not run and the result would be 0.
    if (text.empty()) Malformed(what);
    uint64_t number = 0;
    for (int32_t i = 0; i < text.length(); ++i) {
        const char16_t unit = text[i];
        if (unit < u'0' || unit > u'9') Malformed(what);
        number = number * 10 + static_cast<uint64_t>(unit - u'0');
        // Checked after every digit, so the 64-bit value cannot wrap however long the text is. For
        // "4294967296" nine digits give 429496729, and the tenth makes 4294967296, one above the
        // limit.
        if (number > UINT32_MAX) Malformed(what);
    }
    return static_cast<uint32_t>(number);
}

//! The refresh flag: 1 when absent or "true", 0 for "false".
int ReadRefresh(const BRNIDOM_Element& element) {
    if (!element.hasAttribute(HXWMetadataRequest::REFRESH_ATTR)) return 1;
    const I18NString text = element.getAttribute(HXWMetadataRequest::REFRESH_ATTR);
    if (text == "true") return 1;
    if (text == "false") return 0;
    Malformed("refresh is neither true nor false");
}

}  // namespace

void HXWMetadataRequest::Read(const BRNIDOM_Node& request, HXWMetadataQuery& query) {
    if (request.isNull()) Malformed("there is no request");
    // A document is replaced by its root element; a node that is neither document nor element
    // becomes null here and is refused by the next test.
    const BRNIDOM_Element root = request.getNodeType() == BRNIDOM_Node::DOCUMENT_NODE
                                     ? BRNIDOM_Document(request.holder()).getDocumentElement()
                                     : request.toElement();
    if (root.isNull() || HXWXMLUtil::GetName(root) != REQUEST_ELEMENT) Malformed("the root is no metadata request");
    // Only presence is checked, so an empty type passes and reaches the query as it is.
    if (!root.hasAttribute(TYPE_ATTR)) Malformed("the request names no type");

    const I18NString type = root.getAttribute(TYPE_ATTR);
    const uint32_t firstRow = ReadNumber(root, FIRST_ROW_ATTR, "firstRow is no unsigned 32-bit number");
    const uint32_t rowLimit = ReadNumber(root, ROW_LIMIT_ATTR, "rowLimit is no unsigned 32-bit number");
    const int refresh = ReadRefresh(root);

    std::vector<I18NString> properties;
    std::map<I18NString, I18NString> constraints;
    for (BRNIDOM_Node child = root.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        const BRNIDOM_Element element = child.toElement();
        // Text and comments between the elements are skipped; elements of other names match
        // neither branch below and are ignored without an error.
        if (element.isNull()) continue;
        const I18NString name = HXWXMLUtil::GetName(element);
        if (name == PROPERTY_ELEMENT) {
            const I18NString property = element.getAttribute(NAME_ATTR);
            // A missing name attribute also reads as empty, so this one test covers both cases.
            if (property.empty()) Malformed("a property has no name");
            // Answers write requested names as attribute names.
            if (!BRNIDOM_Helper::isXmlName(property)) Malformed("a property name is not an XML name");
            properties.push_back(property);
        } else if (name == CONSTRAINT_ELEMENT) {
            const I18NString constraint = element.getAttribute(NAME_ATTR);
            if (constraint.empty()) Malformed("a constraint has no name");
            // Reading the value cannot tell a missing attribute from an empty one, so presence is
            // tested apart and value="" stays valid.
            if (!element.hasAttribute(VALUE_ATTR)) Malformed("a constraint has no value");
            // emplace keeps the first entry and reports false for a name already there, so a
            // repeated constraint is refused even when both values are equal.
            if (!constraints.emplace(constraint, element.getAttribute(VALUE_ATTR)).second)
                Malformed("a constraint is given twice");
        }
    }

    // No check may follow from here on, or a refused request would leave the query half changed.
    query.SetRequestType(type);
    query.SetRequestedProperties(std::move(properties));
    // SetConstraint only adds or overwrites single names, so constraints of an earlier request
    // would survive in a reused query without this call.
    query.ClearConstraints();
    for (const auto& [name, value] : constraints) query.SetConstraint(name, value);
    query.SetFirstRow(firstRow);
    query.SetRowLimit(rowLimit);
    query.SetRefreshFlag(refresh);
}
