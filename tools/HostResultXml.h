// HostResultXml: a query result as one XML document, for tools and tests that compare
// results whole:
//
//   <Result>
//     <Description>
//       <Edge index name coordinates>
//         <Rowset id name rows parent child next dimension hierarchy measure time>
//           <Column name type nullable width caption currency/>   <Level ordinal name/>
//       ...
//       <CellRowset ...>...</CellRowset>
//     </Description>
//     <Rows edge="0">
//       <Row rowset ordinal ancestorRowset ancestorOrdinal coordinate member>
//         <Value column state type value format currency scale propertySet/>
//     ...
//     <Cells> <Cell coordinates="0 1" state type value format propertySet/> ... </Cells>
//   </Result>
//
// The document is written by the platform's DOM writer, which escapes every text.
#pragma once

#include <iosfwd>

struct HostResult;

//! Writes results as XML documents.
class HostResultXml {
public:
    static void Write(const HostResult& result, std::ostream& out);
};
