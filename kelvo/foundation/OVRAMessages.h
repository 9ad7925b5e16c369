// Error codes and catalogue message numbers of the toolkit, each named once by its role.
// Codes are the host-exception codes (-5050xxx, -5 for a cancelled query); message numbers
// belong to the catalogue "kelvotrzmsgs" unless their comment says otherwise. A report
// through the query or the connection carries its first text as %1, its number as %2 and
// its second text as %3; each comment names the parameters that carry something.
#pragma once

#include <cstdint>

namespace OVRAMsg {

inline constexpr const char* CATALOGUE = "kelvotrzmsgs";
inline constexpr const char* PROPERTY_NAMES_CATALOGUE = "kelvotrzmsgs_not_retranslatable";
inline constexpr const char* HOST_CATALOGUE = "vkapimsgs";

// --- codes
inline constexpr long CANCEL_CODE = -5;  //!< the query was cancelled (host catalogue)
inline constexpr long INTERNAL_ERROR_CODE = -5050002;  //!< a broken invariant
inline constexpr long ROW_COPY_COLUMN_CODE = -5050003;  //!< a column index outside the records of a row copy
inline constexpr long LEVEL_OR_DISTANCE_CODE = -5050006;  //!< a negative ancestor distance or a level index out of range
inline constexpr long UNKNOWN_OPTION_VALUE_CODE = -5050007;  //!< an option, argument, operand, enciphered text or coordinate with a value that is not valid
inline constexpr long OTHER_HIERARCHY_CODE = -5050008;  //!< a member or level of another hierarchy
inline constexpr long RANGE_LEVELS_DIFFER_CODE = -5050009;  //!< a range between members of different levels
inline constexpr long NAME_NO_OPEN_MARK_CODE = -5050010;  //!< a part of a unique name that does not begin with the opening mark
inline constexpr long NAME_NO_CLOSE_MARK_CODE = -5050011;  //!< a part of a unique name without its closing mark
inline constexpr long NAME_BAD_PART_END_CODE = -5050012;  //!< a part of a unique name followed by neither the separator nor the end
inline constexpr long PROPERTY_DIMENSION_CODE = -5050013;  //!< a property name whose first part is no dimension of the cube
inline constexpr long EDGE_PROPERTIES_WITHOUT_SET_CODE = -5050017;  //!< properties asked for on an edge that has no set
inline constexpr long INCOMPARABLE_VALUES_CODE = -5050019;  //!< two values of types that cannot be compared
inline constexpr long UNKNOWN_QUERY_ELEMENT_CODE = -5050020;  //!< a request whose query element is of no known kind
inline constexpr long UNKNOWN_EDGE_CODE = -5050021;  //!< no edge of the name
inline constexpr long MANY_TUPLES_FOR_CELL_CODE = -5050022;  //!< a value asked of a set with more than one tuple
inline constexpr long SET_TUPLE_SIZES_CODE = -5050025;  //!< two sets whose tuples differ in size
inline constexpr long SET_DIMENSIONS_CODE = -5050026;  //!< two sets with different dimensions
inline constexpr long RANK_ARGUMENT_CODE = -5050027;  //!< a rank argument that is not one tuple
inline constexpr long HIERARCHY_CONFLICT_CODE = -5050029;  //!< a second hierarchy of a dimension without multi-hierarchy mode
inline constexpr long NAMED_SET_ARGUMENT_CODE = -5050030;  //!< a named-set argument that is not a string constant
inline constexpr long UNKNOWN_NAMED_SET_CODE = -5050031;  //!< no named set of the name in the request or the cube
inline constexpr long DUPLICATE_NAMED_SET_CODE = -5050032;  //!< a named-set name the request already defined
inline constexpr long UNEXPECTED_DEFINITION_CHILD_CODE = -5050035;  //!< an unknown child of the query element or of a named-set definition
inline constexpr long UNKNOWN_SUPPRESSION_CODE = -5050036;  //!< an unknown child of a suppression element
inline constexpr long UNEXPECTED_MEMBER_DEFINITION_CODE = -5050037;  //!< a calculated-member, property or default-value definition with a kind or child it cannot hold
inline constexpr long INVALID_CONSTANT_CODE = -5050038;  //!< a constant or reference that cannot be used: an unknown kind, a macro without a value, an unreadable number, a property reference of another kind
inline constexpr long CUBE_ITEM_KIND_CODE = -5050039;  //!< a cube-item kind that is not known or not allowed here
inline constexpr long UNEXPECTED_ELEMENT_CODE = -5050040;  //!< an element that does not belong where it stands
inline constexpr long UNKNOWN_OPERATION_CODE = -5050041;  //!< an operation name that no operation has
inline constexpr long OPERATION_NOT_ENCODABLE_CODE = -5050042;  //!< an operation that cannot be written in an expression
inline constexpr long NOT_AN_INTEGER_CODE = -5050043;  //!< a constant of an integer-only kind whose text is no integer
inline constexpr long NOT_A_BOOLEAN_CODE = -5050045;  //!< a boolean constant that is none of the boolean words
inline constexpr long BAD_ESCAPE_CODE = -5050048;  //!< an "&" not followed by four hexadecimal digits
inline constexpr long NO_TIME_DIMENSION_CODE = -5050049;  //!< a to-date or current-time function without a time dimension
inline constexpr long EDGE_NUMBERS_CODE = -5050050;  //!< edge numbers on some edges only, or edge numbers that do not cover every dimension
inline constexpr long SET_HIERARCHIES_CODE = -5050051;  //!< two sets with different hierarchies
inline constexpr long LINK_MEMBER_TO_LEVEL_CODE = -5050052;  //!< a link of a member to a level
inline constexpr long CALCULATED_LINK_MEMBER_CODE = -5050053;  //!< a link of a calculated member
inline constexpr long NO_MEMBER_IN_CONTEXT_CODE = -5050054;  //!< a context that holds the no-member placeholder of a dimension
inline constexpr long LINK_MEMBER_TO_HIERARCHY_CODE = -5050055;  //!< a link of a member to a hierarchy
inline constexpr long PARENT_CHILD_LEVEL_CODE = -5050056;  //!< a level operation in a parent-child hierarchy
inline constexpr long METADATA_CONSTRAINTS_CODE = -5050057;  //!< metadata constraints that contradict each other or name nothing usable
inline constexpr long EVALUATION_DEPTH_CODE = -5050058;  //!< evaluation nested too deep, or a named set that refers to itself
inline constexpr long CROSSJOIN_DIMENSION_CODE = -5050059;  //!< a dimension repeated across crossjoin factors
inline constexpr long TUPLE_DIMENSION_CODE = -5050060;  //!< a tuple that repeats a dimension
inline constexpr long CASE_OPERAND_CODE = -5050061;  //!< a case whose conditions test different operands
inline constexpr long CHILD_COUNT_CODE = -5050062;  //!< an element or operation with the wrong number of children or arguments
inline constexpr long RESULT_KIND_CODE = -5050063;  //!< an expression whose result kind the place does not allow
inline constexpr long PIECE_AFTER_OTHERWISE_CODE = -5050064;  //!< a piece after the otherwise of a piecewise expression
inline constexpr long TUPLE_HIERARCHY_CODE = -5050065;  //!< a tuple that repeats a hierarchy
inline constexpr long EXPRESSION_NOT_STRING_CODE = -5050066;  //!< an expression argument that is not a string constant
inline constexpr long DIMENSION_LINE_TUPLES_CODE = -5050068;  //!< a dimension line that gives more than one tuple
inline constexpr long CROSSJOIN_HIERARCHY_CODE = -5050069;  //!< a hierarchy repeated across crossjoin factors
inline constexpr long NO_ANCESTOR_AT_LEVEL_CODE = -5050072;  //!< no ancestor at the requested level
inline constexpr long NO_ANCESTOR_AT_DISTANCE_CODE = -5050073;  //!< no ancestor at the requested distance
inline constexpr long NO_NEXT_MEMBER_CODE = -5050074;  //!< a step to a next member past the end
inline constexpr long NO_PREVIOUS_MEMBER_CODE = -5050075;  //!< a step to a previous member past the start
inline constexpr long COUSIN_DEPTH_CODE = -5050076;  //!< a cousin of a member that is not deeper than the anchor
inline constexpr long NO_SIBLING_CODE = -5050077;  //!< a sibling outside the siblings
inline constexpr long ELEMENT_PREFIX_CODE = -5050080;  //!< an element prefix that differs from the query element's
inline constexpr long CUBE_NOT_LOADED_CODE = -5050082;  //!< a cube that is still not loaded after loading
inline constexpr long TOO_MANY_EDGES_CODE = -5050083;  //!< a limited query with three or more edges
inline constexpr long UNRESOLVED_NAME_CODE = -5050084;  //!< a property name that names no property, or a currency code without a symbol in the locale
inline constexpr long NO_DESCENDANTS_CODE = -5050086;  //!< no descendants where one was required
inline constexpr long NO_COUSIN_CODE = -5050087;  //!< no member at the same position for a cousin
inline constexpr long SET_SIZE_LIMIT_CODE = -5050088;  //!< a member or tuple list that reaches the query's size limit
inline constexpr long CALCULATED_MEMBER_PARENT_LEVEL_CODE = -5050090;  //!< a calculated member under a parent that cannot have one
inline constexpr long CALCULATED_MEMBER_PARENT_CODE = -5050091;  //!< a calculated member whose parent is unknown or calculated
inline constexpr long CUBE_NOT_FOUND_CODE = -5050092;  //!< a cube the adapter does not know
inline constexpr long UNKNOWN_MACRO_CODE = -5050098;  //!< no cube macro of the name
inline constexpr long TRAILING_TEXT_MEASURE_CODE = -5050099;  //!< a text measure after the measures of a tuple
inline constexpr long UNKNOWN_DESCENDANT_FLAG_CODE = -5050104;  //!< an unknown descendants flag word
inline constexpr long MALFORMED_RULES_CODE = -5050105;  //!< a malformed format rules document
inline constexpr long NO_DEFAULT_VALUE_CODE = -5050106;  //!< a format property without a default value
inline constexpr long DIMENSION_LINE_EMPTY_CODE = -5050110;  //!< a dimension line that gives no tuple
inline constexpr long NO_PASSWORD_KEY_CODE = -5050111;  //!< a data source whose configuration names no password key file
inline constexpr long PASSWORD_KEY_FILE_CODE = -5050112;  //!< a password key file that cannot be read, is open to others or holds no key
inline constexpr long PASSWORD_TOO_LONG_CODE = -5050113;  //!< a password longer than a stored password may be

// --- message numbers of "kelvotrzmsgs"
//! A broken invariant; %1 the source file, %2 the line (INTERNAL_ERROR_CODE).
inline constexpr uint32_t InternalErrorMsg = 0x99dc4619;
//! A column index outside the records of a row copy; no parameter (ROW_COPY_COLUMN_CODE).
inline constexpr uint32_t RowCopyColumnMsg = 0x99d4e677;
//! A negative ancestor distance or a level index out of range; %1 the request text, %2 the distance or index, %3 the member or hierarchy (LEVEL_OR_DISTANCE_CODE).
inline constexpr uint32_t LevelOrDistanceMsg = 0x99d67f0a;
//! An option, argument, operand, enciphered text or coordinate with a value that is not valid; no parameter (UNKNOWN_OPTION_VALUE_CODE).
inline constexpr uint32_t UnknownOptionValueMsg = 0x99d12472;
//! A member or level of another hierarchy; %3 the member (OTHER_HIERARCHY_CODE).
inline constexpr uint32_t OtherHierarchyMsg = 0x99db5c86;
//! A range between members of different levels; %3 the first member (RANGE_LEVELS_DIFFER_CODE).
inline constexpr uint32_t RangeLevelsDifferMsg = 0x99d703e5;
//! A part of a unique name that does not begin with the opening mark; %1 the name (NAME_NO_OPEN_MARK_CODE).
inline constexpr uint32_t NameNoOpenMarkMsg = 0x99d93a1e;
//! A part of a unique name without its closing mark; %1 the name (NAME_NO_CLOSE_MARK_CODE).
inline constexpr uint32_t NameNoCloseMarkMsg = 0x99dc7e8a;
//! A part of a unique name followed by neither the separator nor the end; %1 the name (NAME_BAD_PART_END_CODE).
inline constexpr uint32_t NameBadPartEndMsg = 0x99d4305c;
//! A property name whose first part is no dimension of the cube; %1 that part (PROPERTY_DIMENSION_CODE).
inline constexpr uint32_t PropertyDimensionMsg = 0x99d3af05;
//! Properties asked for on an edge that has no set; no parameter (EDGE_PROPERTIES_WITHOUT_SET_CODE).
inline constexpr uint32_t EdgePropertiesWithoutSetMsg = 0x99d86bf3;
//! Two values of types that cannot be compared; no parameter (INCOMPARABLE_VALUES_CODE).
inline constexpr uint32_t IncomparableValuesMsg = 0x99d7bb56;
//! A request whose query element is of no known kind; no parameter (UNKNOWN_QUERY_ELEMENT_CODE).
inline constexpr uint32_t UnknownQueryElementMsg = 0x99ddcafc;
//! No edge of the name; %1 the edge name (UNKNOWN_EDGE_CODE).
inline constexpr uint32_t UnknownEdgeMsg = 0x99d74591;
//! A value asked of a set with more than one tuple; no parameter (MANY_TUPLES_FOR_CELL_CODE).
inline constexpr uint32_t ManyTuplesForCellMsg = 0x99decc38;
//! Two sets whose tuples differ in size; no parameter (SET_TUPLE_SIZES_CODE).
inline constexpr uint32_t SetTupleSizesMsg = 0x99da6cb7;
//! Two sets with different dimensions; %2 the tuple position (SET_DIMENSIONS_CODE).
inline constexpr uint32_t SetDimensionsMsg = 0x99d7209e;
//! A rank argument that is not one tuple; %2 its row count (RANK_ARGUMENT_CODE).
inline constexpr uint32_t RankArgumentMsg = 0x99dc176d;
//! A second hierarchy of a dimension without multi-hierarchy mode; %1 the dimension name (HIERARCHY_CONFLICT_CODE).
inline constexpr uint32_t HierarchyConflictMsg = 0x99db8aa9;
//! A named-set argument that is not a string constant; no parameter (NAMED_SET_ARGUMENT_CODE).
inline constexpr uint32_t NamedSetArgumentMsg = 0x99dc98bf;
//! No named set of the name in the request or the cube; %1 the name (UNKNOWN_NAMED_SET_CODE).
inline constexpr uint32_t UnknownNamedSetMsg = 0x99da62c6;
//! A named-set name the request already defined; %1 the name (DUPLICATE_NAMED_SET_CODE).
inline constexpr uint32_t DuplicateNamedSetMsg = 0x99d9221b;
//! An unknown child of the query element or of a named-set definition; %1 its local name (UNEXPECTED_DEFINITION_CHILD_CODE).
inline constexpr uint32_t UnexpectedDefinitionChildMsg = 0x99d7a5bd;
//! An unknown child of a suppression element; %1 its local name (UNKNOWN_SUPPRESSION_CODE).
inline constexpr uint32_t UnknownSuppressionMsg = 0x99dcf1c3;
//! A calculated-member, property or default-value definition with a kind or child it cannot hold; %1 the kind or the local name (UNEXPECTED_MEMBER_DEFINITION_CODE).
inline constexpr uint32_t UnexpectedMemberDefinitionMsg = 0x99ddc0b0;
//! A constant or reference that cannot be used: an unknown kind, a macro without a value, an unreadable number, a property reference of another kind; %1 the kind word or the text (INVALID_CONSTANT_CODE).
inline constexpr uint32_t InvalidConstantMsg = 0x99d97abc;
//! A cube-item kind that is not known or not allowed here; %1 the kind word (CUBE_ITEM_KIND_CODE).
inline constexpr uint32_t CubeItemKindMsg = 0x99d99964;
//! An element that does not belong where it stands; %1 its local name (UNEXPECTED_ELEMENT_CODE).
inline constexpr uint32_t UnexpectedElementMsg = 0x99dc2db0;
//! An operation name that no operation has; %1 the name (UNKNOWN_OPERATION_CODE).
inline constexpr uint32_t UnknownOperationMsg = 0x99d4b4ce;
//! An operation that cannot be written in an expression; %1 the name (OPERATION_NOT_ENCODABLE_CODE).
inline constexpr uint32_t OperationNotEncodableMsg = 0x99d7da44;
//! A constant of an integer-only kind whose text is no integer; %1 the text, %3 the kind word (%2 is 0) (NOT_AN_INTEGER_CODE).
inline constexpr uint32_t NotAnIntegerMsg = 0x99d14386;
//! A boolean constant that is none of the boolean words; %1 the text (NOT_A_BOOLEAN_CODE).
inline constexpr uint32_t NotABooleanMsg = 0x99df1894;
//! An "&" not followed by four hexadecimal digits; no parameter (BAD_ESCAPE_CODE).
inline constexpr uint32_t BadEscapeMsg = 0x99dd496d;
//! A to-date or current-time function without a time dimension; no parameter (member reports add the member as %3) (NO_TIME_DIMENSION_CODE).
inline constexpr uint32_t NoTimeDimensionMsg = 0x99d4b3f7;
//! Edge numbers on some edges only, or edge numbers that do not cover every dimension; no parameter (EDGE_NUMBERS_CODE).
inline constexpr uint32_t EdgeNumbersMsg = 0x99dbaf1f;
//! Two sets with different hierarchies; %2 the tuple position (SET_HIERARCHIES_CODE).
inline constexpr uint32_t SetHierarchiesMsg = 0x99d0c3dd;
//! A link of a member to a level; %1 the level's unique name, %3 the member (LINK_MEMBER_TO_LEVEL_CODE).
inline constexpr uint32_t LinkMemberToLevelMsg = 0x99d91bac;
//! A link of a calculated member; %3 the member (CALCULATED_LINK_MEMBER_CODE).
inline constexpr uint32_t CalculatedLinkMemberMsg = 0x99dfeae6;
//! A context that holds the no-member placeholder of a dimension; no parameter (NO_MEMBER_IN_CONTEXT_CODE).
inline constexpr uint32_t NoMemberInContextMsg = 0x99debc3e;
//! A link of a member to a hierarchy; %1 the hierarchy's unique name, %3 the member (LINK_MEMBER_TO_HIERARCHY_CODE).
inline constexpr uint32_t LinkMemberToHierarchyMsg = 0x99d86039;
//! A level operation in a parent-child hierarchy; %3 the member (PARENT_CHILD_LEVEL_CODE).
inline constexpr uint32_t ParentChildLevelMsg = 0x99d7532a;
//! Metadata constraints that contradict each other or name nothing usable; no parameter (METADATA_CONSTRAINTS_CODE).
inline constexpr uint32_t MetadataConstraintsMsg = 0x99d207ee;
//! Evaluation nested too deep, or a named set that refers to itself; %1 the calculated members under evaluation or the set's name (EVALUATION_DEPTH_CODE).
inline constexpr uint32_t EvaluationDepthMsg = 0x99dca29a;
//! A dimension repeated across crossjoin factors; %2 the position in the set (CROSSJOIN_DIMENSION_CODE).
inline constexpr uint32_t CrossjoinDimensionMsg = 0x99d56302;
//! A tuple that repeats a dimension; %1 the operation, %2 the position, %3 the member (TUPLE_DIMENSION_CODE).
inline constexpr uint32_t TupleDimensionMsg = 0x99d93a08;
//! A case whose conditions test different operands; no parameter (CASE_OPERAND_CODE).
inline constexpr uint32_t CaseOperandMsg = 0x99d30691;
//! An element or operation with the wrong number of children or arguments; %1 its name, %2 the count (CHILD_COUNT_CODE).
inline constexpr uint32_t ChildCountMsg = 0x99d22b97;
//! An expression whose result kind the place does not allow; %1 the element or operation name, %3 the kind word (%2 is 0) (RESULT_KIND_CODE).
inline constexpr uint32_t ResultKindMsg = 0x99d13162;
//! A piece after the otherwise of a piecewise expression; no parameter (PIECE_AFTER_OTHERWISE_CODE).
inline constexpr uint32_t PieceAfterOtherwiseMsg = 0x99dcb7a8;
//! A tuple that repeats a hierarchy; %1 the operation, %2 the position, %3 the member (TUPLE_HIERARCHY_CODE).
inline constexpr uint32_t TupleHierarchyMsg = 0x99dd0f82;
//! An expression argument that is not a string constant; no parameter (EXPRESSION_NOT_STRING_CODE).
inline constexpr uint32_t ExpressionNotStringMsg = 0x99df692d;
//! A dimension line that gives more than one tuple; no parameter (DIMENSION_LINE_TUPLES_CODE).
inline constexpr uint32_t DimensionLineTuplesMsg = 0x99d579c2;
//! A hierarchy repeated across crossjoin factors; %2 the position in the set (CROSSJOIN_HIERARCHY_CODE).
inline constexpr uint32_t CrossjoinHierarchyMsg = 0x99d9387c;
//! No ancestor at the requested level; %3 the member (NO_ANCESTOR_AT_LEVEL_CODE).
inline constexpr uint32_t NoAncestorAtLevelMsg = 0x99d4a25b;
//! No ancestor at the requested distance; %2 the distance, %3 the member (NO_ANCESTOR_AT_DISTANCE_CODE).
inline constexpr uint32_t NoAncestorAtDistanceMsg = 0x99d5696a;
//! A step to a next member past the end; %2 the distance, %3 the member (NO_NEXT_MEMBER_CODE).
inline constexpr uint32_t NoNextMemberMsg = 0x99df3f5e;
//! A step to a previous member past the start; %2 the distance, %3 the member (NO_PREVIOUS_MEMBER_CODE).
inline constexpr uint32_t NoPreviousMemberMsg = 0x99d80aa1;
//! A cousin of a member that is not deeper than the anchor; %3 the member (COUSIN_DEPTH_CODE).
inline constexpr uint32_t CousinDepthMsg = 0x99d5b611;
//! A sibling outside the siblings; %2 the distance, %3 the member (NO_SIBLING_CODE).
inline constexpr uint32_t NoSiblingMsg = 0x99d35875;
//! An element prefix that differs from the query element's; %1 the prefix and the local name (ELEMENT_PREFIX_CODE).
inline constexpr uint32_t ElementPrefixMsg = 0x99dee2d4;
//! A cube that is still not loaded after loading; no parameter (CUBE_NOT_LOADED_CODE).
inline constexpr uint32_t CubeNotLoadedMsg = 0x99d3fd14;
//! A limited query with three or more edges; no parameter (TOO_MANY_EDGES_CODE).
inline constexpr uint32_t TooManyEdgesMsg = 0x99d590cf;
//! A property name that names no property, or a currency code without a symbol in the locale; %1 the name or the code (UNRESOLVED_NAME_CODE).
inline constexpr uint32_t UnresolvedNameMsg = 0x99db6b2a;
//! No descendants where one was required; %3 the member (NO_DESCENDANTS_CODE).
inline constexpr uint32_t NoDescendantsMsg = 0x99d36f0a;
//! No member at the same position for a cousin; %3 the member (NO_COUSIN_CODE).
inline constexpr uint32_t NoCousinMsg = 0x99d9c66c;
//! A member or tuple list that reaches the query's size limit; %2 the size or the expected count (SET_SIZE_LIMIT_CODE).
inline constexpr uint32_t MemberListLimitMsg = 0x99d6c3c3;
//! A calculated member under a parent that cannot have one; %1 the member's name (CALCULATED_MEMBER_PARENT_LEVEL_CODE).
inline constexpr uint32_t CalculatedMemberParentLevelMsg = 0x99deb397;
//! A calculated member whose parent is unknown or calculated; %1 the member's name (CALCULATED_MEMBER_PARENT_CODE).
inline constexpr uint32_t CalculatedMemberParentMsg = 0x99db6232;
//! A cube the adapter does not know; %1 the cube (CUBE_NOT_FOUND_CODE).
inline constexpr uint32_t CubeNotFoundMsg = 0x99da51db;
//! No cube macro of the name; %1 the name (UNKNOWN_MACRO_CODE).
inline constexpr uint32_t UnknownMacroMsg = 0x99d73d2a;
//! A text measure after the measures of a tuple; %1 the measure's name (TRAILING_TEXT_MEASURE_CODE).
inline constexpr uint32_t TrailingTextMeasureMsg = 0x99d2d683;
//! An unknown descendants flag word; %1 the word (UNKNOWN_DESCENDANT_FLAG_CODE).
inline constexpr uint32_t UnknownDescendantFlagMsg = 0x99d73915;
//! A malformed format rules document; %1 the rules file (empty when raised) (MALFORMED_RULES_CODE).
inline constexpr uint32_t MalformedRulesMsg = 0x99dc4e3b;
//! A format property without a default value; %1 the property name (NO_DEFAULT_VALUE_CODE).
inline constexpr uint32_t NoDefaultValueMsg = 0x99d1d7e2;
//! A dimension line that gives no tuple; no parameter (DIMENSION_LINE_EMPTY_CODE).
inline constexpr uint32_t DimensionLineEmptyMsg = 0x99dc4b31;
//! A data source whose configuration names no password key file; %1 the data source (NO_PASSWORD_KEY_CODE).
inline constexpr uint32_t NoPasswordKeyMsg = 0x99de0b11;
//! A password key file that cannot be used; %1 the data source, %3 the file (PASSWORD_KEY_FILE_CODE).
inline constexpr uint32_t PasswordKeyFileMsg = 0x99de0b12;
//! A password longer than a stored password may be; %2 the most bytes it may have (PASSWORD_TOO_LONG_CODE).
inline constexpr uint32_t PasswordTooLongMsg = 0x99de0b13;

// --- message numbers of "vkapimsgs"
//! The query was cancelled; no parameter (CANCEL_CODE).
inline constexpr uint32_t CancelMsg = 0xa2d44ff0;

// --- message numbers of "kelvotrzmsgs_not_retranslatable"
//! The word after the level caption in the name of a built-in text property; no parameter.
inline constexpr uint32_t BuiltInTextNameMsg = 0xa2becf2c;
//! The word after the level caption in the name of a built-in caption property; no parameter.
inline constexpr uint32_t BuiltInCaptionNameMsg = 0xa2bb0f26;

}  // namespace OVRAMsg
