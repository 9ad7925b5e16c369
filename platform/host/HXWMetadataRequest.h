// HXWMetadataRequest: how the host stand-in reads a metadata request document into a
// metadata query before it asks the provider to answer. The command-line host, the tests
// and the fuzz target read requests with it, so they all see one format:
//
//     <MetadataRequest type="Cube" firstRow="0" rowLimit="20" refresh="true">
//       <Property name="cubeName"/>                        requested properties, in order
//       <Constraint name="catalogName" value="Sales"/>     constraints, one per name
//       <MemberCode>...</MemberCode>                       left for the provider's readers,
//       <MemberSearch text="..."/>                          like the locale element and any
//       <LocaleInfo>...</LocaleInfo>                        other child
//     </MetadataRequest>
//
// The root may carry a namespace prefix; the document or its root element may be given.
// "type" is required; firstRow and rowLimit are unsigned decimal 32-bit numbers (digits
// only, 0 when absent); refresh is "true" or "false" ("true" when absent). Every Property
// needs a non-empty name, every Constraint a non-empty name, given once, and a value (may
// be empty). Anything else is a malformed request: the reader raises the host exception
// MALFORMED_REQUEST_CODE and leaves the metadata query as it was.
#pragma once

#include <cstdint>

#include "dom/BRNIDOM.h"

class HXWMetadataQuery;

//! The reader of metadata request documents.
class HXWMetadataRequest {
public:
    //! Element and attribute names of the format.
    static constexpr const char* REQUEST_ELEMENT = "MetadataRequest";
    static constexpr const char* TYPE_ATTR = "type";
    static constexpr const char* FIRST_ROW_ATTR = "firstRow";
    static constexpr const char* ROW_LIMIT_ATTR = "rowLimit";
    static constexpr const char* REFRESH_ATTR = "refresh";
    static constexpr const char* PROPERTY_ELEMENT = "Property";
    static constexpr const char* CONSTRAINT_ELEMENT = "Constraint";
    static constexpr const char* NAME_ATTR = "name";
    static constexpr const char* VALUE_ATTR = "value";

    //! The host's code of a malformed metadata request.
    static constexpr long MALFORMED_REQUEST_CODE = -6;
    //! Its message of the host catalogue; %1 says what is wrong.
    static constexpr uint32_t MALFORMED_REQUEST_MSG = 0xa2d44ff1;

    //! Reads `request` (a document or its root element) into `query`: request type,
    //! requested properties, constraints, first row, row limit and refresh flag. A
    //! malformed request raises MALFORMED_REQUEST_CODE and changes nothing.
    static void Read(const BRNIDOM_Node& request, HXWMetadataQuery& query);
};
