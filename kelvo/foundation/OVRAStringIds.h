// String-table ids of the toolkit's vocabulary, each named once by its role. The texts
// are the string table's (VOSKI18Nres::getString, compiled in from
// platform/resources/strings.txt, which is grouped and named the same way).
#pragma once

#include <cstdint>

namespace OVRAStr {

// --- Common words and marks
// 0 and 1 are called ConfigTrueWord and ConfigFalseWord where metadata rows write them.
// The two string-set presets must differ from each other and from the empty text, so that
// a new string set hands out ids 0, 1 and 2 for them.
inline constexpr uint32_t TrueText = 0;  //!< true word of configuration booleans and boolean format values; the rules use it too
inline constexpr uint32_t FalseText = 1;  //!< false word of configuration booleans and boolean format values
inline constexpr uint32_t EmptyText = 3;  //!< the empty text
inline constexpr uint32_t StringSetText2 = 390;  //!< preset text of every connection string set (id 2)
inline constexpr uint32_t TrueWord = 669;  //!< true word of requests, discover answers and metadata rows
inline constexpr uint32_t FalseWord = 670;  //!< false word of requests, discover answers and metadata rows
inline constexpr uint32_t AltTrueWord = 671;  //!< second true word of boolean constants; parent flag of member rows
inline constexpr uint32_t AltFalseWord = 672;  //!< second false word of boolean constants; parent flag of member rows
inline constexpr uint32_t WordSeparator = 674;  //!< blank between words; separates attributes in a format string
inline constexpr uint32_t StringSetText1 = 675;  //!< preset text of every connection string set (id 1)

// --- Unique names
// EmptyPartMark is "]." so that "[]." reads as an empty part followed by the separator: the
// reader moves past the mark's second character, which must be the separator for the name to go on
// (any other second character could only end in the bad-separator error). A non-empty part can
// never start with "]." because a "]" inside a part is doubled.
// EmptyPartTail is "." (the separator): splitting "[A]..[M]" cuts the name to "[A]." and, since
// the part before the last was empty, the tail restores it as "[A].[]". A "]" here would append a
// second "[]" to "[A].[]" when splitting "[A].[].[M]" and break the name, so join(split(x)) == x
// holds for every name of bracketed parts only with these two texts.
// AlternatePartSeparator keeps the separator the unique-name reader understands.
inline constexpr uint32_t EmptyPartTail = 189;  //!< mark that may end a name cut before an empty last-but-one part
inline constexpr uint32_t UniqueNameOpenMark = 677;  //!< opens a part of a unique name
inline constexpr uint32_t UniqueNameCloseMark = 678;  //!< closes a part; doubled inside a part
inline constexpr uint32_t PartSeparator = 681;  //!< stands between two parts
inline constexpr uint32_t AlternatePartSeparator = 1776;  //!< separator of calculated-member names on some cube types
inline constexpr uint32_t EmptyPartMark = 2335;  //!< two characters that, right after an opening mark, make the part empty

// --- Configuration
inline constexpr uint32_t ValueAttr = 394;  //!< value attribute of configuration entries, options and other settings
inline constexpr uint32_t ParameterNameAttr = 720;  //!< name attribute of a configuration parameter
inline constexpr uint32_t ParameterElement = 1121;  //!< a configuration parameter below the provider details
inline constexpr uint32_t MemberListLimitKey = 1142;  //!< size limit of member and tuple lists
inline constexpr uint32_t DefaultRulesDataSource = 1193;  //!< data source whose rules-file parameter serves every other
inline constexpr uint32_t SubCubeProviderName = 1202;  //!< data source that uses sub-cube suppression
inline constexpr uint32_t QueryDumpKey = 1399;  //!< switch that dumps query request and response documents
inline constexpr uint32_t MetadataDumpKey = 1400;  //!< switch that dumps metadata request and response documents
inline constexpr uint32_t MaxDepthKey = 1401;  //!< greatest depth of nested evaluations
inline constexpr uint32_t MaxAncestorCacheKey = 1404;  //!< size of the ancestor cache of edge iterators
inline constexpr uint32_t CurrencyMeasureFormattingKey = 1405;  //!< how currency measures with a number format are formatted
inline constexpr uint32_t CurrencyModeNumberWord = 1406;  //!< currency formatting mode 1: keep the number format
inline constexpr uint32_t CurrencyModeCurrencyWord = 1407;  //!< currency formatting mode 2: make it a currency format
inline constexpr uint32_t ValueCacheEntryLimitKey = 1835;  //!< entry limit of the value caches
inline constexpr uint32_t ValueCacheSizeKey = 1836;  //!< size limit of the value caches
inline constexpr uint32_t FormatRulesFileParameter = 1861;  //!< path of a data source's format rules document
inline constexpr uint32_t PasswordKeyFileKey = 2400;  //!< path of the file that holds a data source's password key

// --- Request locale
inline constexpr uint32_t LocaleNamespace = 439;  //!< namespace of the locale container of a request
inline constexpr uint32_t LocaleElement = 716;  //!< locale of a request or of a connect request
inline constexpr uint32_t UserLocaleElement = 717;  //!< user locale of a request, preferred to the locale
inline constexpr uint32_t LocaleContainerElement = 867;  //!< element that holds the locale elements

// --- Connection: discover answers
// The discover properties are child element names of the host's properties node.
inline constexpr uint32_t DiscoverProperty707 = 707;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverAdapterValueProperty = 744;  //!< discover property answered by the adapter's value
inline constexpr uint32_t DiscoverProperty759 = 759;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty760 = 760;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty761 = 761;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty762 = 762;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty763 = 763;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty764 = 764;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty765 = 765;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty766 = 766;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty767 = 767;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty768 = 768;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverUnused769 = 769;  //!< discover vocabulary the toolkit does not use
inline constexpr uint32_t DiscoverUnused770 = 770;  //!< discover vocabulary the toolkit does not use
inline constexpr uint32_t DiscoverProperty771 = 771;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty772 = 772;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty773 = 773;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty774 = 774;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverValue775 = 775;  //!< value written for discover property 768
inline constexpr uint32_t DiscoverValue776 = 776;  //!< value written for discover property 774
inline constexpr uint32_t DiscoverUnused777 = 777;  //!< discover vocabulary the toolkit does not use
inline constexpr uint32_t DiscoverProperty778 = 778;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty779 = 779;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty780 = 780;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty781 = 781;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty782 = 782;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty783 = 783;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty784 = 784;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty785 = 785;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty786 = 786;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty787 = 787;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty788 = 788;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty789 = 789;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty790 = 790;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty791 = 791;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty792 = 792;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty793 = 793;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty794 = 794;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty795 = 795;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty796 = 796;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty797 = 797;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty798 = 798;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty799 = 799;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty800 = 800;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty801 = 801;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty802 = 802;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty803 = 803;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty804 = 804;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty805 = 805;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty806 = 806;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty807 = 807;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty808 = 808;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty809 = 809;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty810 = 810;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty811 = 811;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty812 = 812;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty813 = 813;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty814 = 814;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty815 = 815;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty816 = 816;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty817 = 817;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty818 = 818;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty819 = 819;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty820 = 820;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty821 = 821;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty822 = 822;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty823 = 823;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty824 = 824;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverUnused825 = 825;  //!< discover vocabulary the toolkit does not use
inline constexpr uint32_t DiscoverValue826 = 826;  //!< value written for discover property 824
inline constexpr uint32_t DiscoverUnused827 = 827;  //!< discover vocabulary the toolkit does not use
inline constexpr uint32_t DiscoverUnused828 = 828;  //!< discover vocabulary the toolkit does not use
inline constexpr uint32_t DiscoverProperty829 = 829;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty830 = 830;  //!< discover property answered by a fixed word
inline constexpr uint32_t DiscoverProperty831 = 831;  //!< discover property answered by a fixed word

// --- Connection: other words
inline constexpr uint32_t ReportElement = 863;  //!< report element of a query request
inline constexpr uint32_t ReportNameAttr = 864;  //!< name attribute of the report element
inline constexpr uint32_t RegularDimensionType = 1279;  //!< dimension type of a regular dimension
inline constexpr uint32_t MeasureDimensionType = 1280;  //!< dimension type of the measure dimension
inline constexpr uint32_t TimeDimensionType = 1281;  //!< dimension type of a time dimension
inline constexpr uint32_t ThousandsScaleSymbol = 1523;  //!< default symbol of scale -3
inline constexpr uint32_t MillionsScaleSymbol = 1524;  //!< default symbol of scale -6
inline constexpr uint32_t BusinessKeyAttr = 1533;  //!< business-key name; business-key attribute of metadata rows

// --- Built-in member properties
// Names of the built-in default properties (by property identifier) and the member type words.
inline constexpr uint32_t MemberTypeProperty = 402;  //!< identifier 43: the member type word
inline constexpr uint32_t RegularMemberTypeWord = 403;  //!< member type of an ordinary member
inline constexpr uint32_t CubeCalculatedMemberTypeWord = 404;  //!< member type of a member the cube calculates
inline constexpr uint32_t CalculatedMemberTypeWord = 405;  //!< member type of a calculated member
inline constexpr uint32_t ParentUniqueNameProperty = 420;  //!< identifier 28
inline constexpr uint32_t LevelUniqueNameProperty = 421;  //!< identifier 32
inline constexpr uint32_t LevelNumberProperty = 422;  //!< identifier 33
inline constexpr uint32_t MemberCaptionProperty = 423;  //!< identifier 26
inline constexpr uint32_t MemberUniqueNameProperty = 424;  //!< identifier 25
inline constexpr uint32_t MeasureCurrencyProperty = 425;  //!< identifier 49
inline constexpr uint32_t DimensionUniqueNameProperty = 426;  //!< identifier 27
inline constexpr uint32_t LevelLabelProperty = 427;  //!< identifier 34
inline constexpr uint32_t HierarchyUniqueNameProperty = 428;  //!< identifier 30
inline constexpr uint32_t DescriptionProperty = 565;  //!< identifier 29
inline constexpr uint32_t ParentCountProperty = 566;  //!< identifier 42
inline constexpr uint32_t HasChildrenProperty = 568;  //!< identifier 44
inline constexpr uint32_t MeasureNameProperty = 570;  //!< identifier 50
inline constexpr uint32_t ParentLevelNumberProperty = 1372;  //!< identifier 6

// --- Property roles and dimension properties
inline constexpr uint32_t MemberFormatProperty = 571;  //!< dimension property that gives a member's caption format
inline constexpr uint32_t BusinessKeyRoleWord = 1354;  //!< property role whose caption is the business-key name
inline constexpr uint32_t BuiltInTextRole = 1452;  //!< role of the text kind of built-in level properties
inline constexpr uint32_t BuiltInCaptionRole = 1453;  //!< role of the caption kind of built-in level properties

// --- Query request: elements
inline constexpr uint32_t DimensionLineElement = 19;  //!< tuple expressions of the dimensions outside the edges
inline constexpr uint32_t CubeItemElement = 415;  //!< reference to a cube object, a parameter or a property
inline constexpr uint32_t QueryElement = 442;  //!< the query
inline constexpr uint32_t CalculatedMemberElement = 445;  //!< definition of a calculated member
inline constexpr uint32_t CalculatedMemberPropertyElement = 449;  //!< property of a calculated member
inline constexpr uint32_t NamedSetElement = 450;  //!< definition of named sets
inline constexpr uint32_t LimitedQueryElement = 451;  //!< a query of at most two edges
inline constexpr uint32_t EdgePropertiesElement = 460;  //!< properties shown on an edge
inline constexpr uint32_t SuppressionElement = 461;  //!< suppression settings of an edge
inline constexpr uint32_t NoSuppressionElement = 462;  //!< no suppression
inline constexpr uint32_t SuppressNullsElement = 463;  //!< suppress empty rows
inline constexpr uint32_t SuppressZerosElement = 464;  //!< suppress zero rows
inline constexpr uint32_t SuppressionParamElement = 465;  //!< suppression with a number and a text
inline constexpr uint32_t CellPropertyElement = 468;  //!< a cell property asked for (accepted, not used)
inline constexpr uint32_t RequestFormatElement = 476;  //!< format settings of the request (accepted, not used)
inline constexpr uint32_t DefaultValueElement = 483;  //!< the query's default value
inline constexpr uint32_t IgnoredElement = 484;  //!< an element the walk passes over
inline constexpr uint32_t ConstantElement = 615;  //!< a constant
inline constexpr uint32_t ApplyElement = 616;  //!< a function application
inline constexpr uint32_t PiecewiseElement = 617;  //!< a conditional value
inline constexpr uint32_t PieceElement = 618;  //!< one guarded value of a piecewise expression
inline constexpr uint32_t OtherwiseElement = 620;  //!< the fallback value of a piecewise expression
inline constexpr uint32_t ExecuteRequestElement = 861;  //!< request element of an executed query
inline constexpr uint32_t ValidateRequestElement = 862;  //!< request element of a validated query
inline constexpr uint32_t EdgeElement = 1084;  //!< an edge (axis) of the query
inline constexpr uint32_t QueryPreludeElement = 1380;  //!< optional first child of the request element

// --- Query request: options and their words
// 1332 is called AliasTableElement where the alias table is described; reading the request names it AliasTableOption.
inline constexpr uint32_t NullPropagationOption = 745;  //!< null-propagation mode
inline constexpr uint32_t NullPropagationWordA = 746;  //!< null-propagation mode 0
inline constexpr uint32_t NullPropagationWordB = 747;  //!< null-propagation mode 1
inline constexpr uint32_t NullPropagationWordC = 748;  //!< null-propagation mode 2
inline constexpr uint32_t ComparisonOption = 749;  //!< where a text sorts beside a missing value
inline constexpr uint32_t ComparisonOffWord = 750;  //!< comparison flag 0: the text sorts first
inline constexpr uint32_t ComparisonOnWord = 751;  //!< comparison flag 1: the text sorts after the null
inline constexpr uint32_t AdapterFlagOption = 1259;  //!< sets the adapter flag
inline constexpr uint32_t AliasTableOption = 1332;  //!< hands the request to the alias table
inline constexpr uint32_t InvalidMemberAsNullOption = 1554;  //!< invalid members count as null

// --- Query request: attributes
// 1847 is called CalculatedFormatAttr where the calculated member is described; the encoder that reads it names it CalculatedMemberFormatAttr.
inline constexpr uint32_t NameAttr = 396;  //!< name of an edge, a named set or a calculated member; name of a cell property
inline constexpr uint32_t SolveOrderAttr = 447;  //!< solve order of a calculated member
inline constexpr uint32_t CalculatedMemberTextAttr = 448;  //!< text of a calculated member
inline constexpr uint32_t SuppressionNumberAttr = 466;  //!< number of a suppression parameter
inline constexpr uint32_t SuppressionTextAttr = 467;  //!< text of a suppression parameter
inline constexpr uint32_t RequestFormatAttrA = 477;  //!< attribute of the request format (read, not used)
inline constexpr uint32_t ScaleSymbolProperty = 478;  //!< the scale's symbol: a format property and a request format attribute
inline constexpr uint32_t RequestFormatAttrB = 479;  //!< attribute of the request format (read, not used)
inline constexpr uint32_t RequestFormatAttrC = 481;  //!< integer attribute of the request format (read, not used)
inline constexpr uint32_t RequestFormatAttrD = 482;  //!< attribute of the request format (read, not used)
inline constexpr uint32_t KindAttr = 1066;  //!< kind of a cube item, a constant or a piecewise expression
inline constexpr uint32_t EdgeNumberAttr = 1085;  //!< edge number of an edge
inline constexpr uint32_t InaccessibleBehaviourAttr = 1839;  //!< what to do with an inaccessible member
inline constexpr uint32_t CalculatedMemberFormatAttr = 1847;  //!< XML format string of a calculated member

// --- Query request: kind words
// Values of KindAttr on cube items and constants, all distinct.
inline constexpr uint32_t DimensionKindWord = 408;  //!< cube item naming a dimension
inline constexpr uint32_t HierarchyKindWord = 409;  //!< cube item naming a hierarchy
inline constexpr uint32_t LevelKindWord = 410;  //!< cube item naming a level
inline constexpr uint32_t MemberKindWord = 411;  //!< cube item naming a member
inline constexpr uint32_t BehaviourMemberKindWord = 412;  //!< cube item naming a member, with an inaccessible-member behaviour
inline constexpr uint32_t NamedObjectKindWord = 413;  //!< cube item naming a named set, a macro or any object
inline constexpr uint32_t NumberKindWord = 626;  //!< constant: integer or double
inline constexpr uint32_t AltNumberKindWord = 627;  //!< constant: integer or double
inline constexpr uint32_t StringKindWord = 628;  //!< constant: string
inline constexpr uint32_t DoubleKindWord = 629;  //!< constant: double
inline constexpr uint32_t BooleanKindWord = 630;  //!< constant: boolean
inline constexpr uint32_t IntegerKindWord = 632;  //!< constant: integer only
inline constexpr uint32_t DatetimeKindWord = 633;  //!< constant: datetime
inline constexpr uint32_t NullKindWord = 636;  //!< constant: the null result
inline constexpr uint32_t MacroKindWord = 640;  //!< constant: value of a cube macro
inline constexpr uint32_t AltMemberKindWord = 641;  //!< cube item naming a member
inline constexpr uint32_t PropertyKindWord = 642;  //!< cube item naming a property
inline constexpr uint32_t CubeItemKind = 643;  //!< query parameter naming the cube
inline constexpr uint32_t CatalogItemKind = 644;  //!< query parameter naming the catalog
inline constexpr uint32_t SchemaItemKind = 645;  //!< query parameter naming the schema
inline constexpr uint32_t AltIntegerKindWord = 1065;  //!< constant: integer only

// --- Query request: other words
inline constexpr uint32_t CellPropertyWordA = 469;  //!< cell property name (accepted, not used)
inline constexpr uint32_t CellPropertyWordB = 470;  //!< cell property name (accepted, not used)
inline constexpr uint32_t CellPropertyWordC = 471;  //!< cell property name (accepted, not used)
inline constexpr uint32_t CellPropertyWordD = 472;  //!< cell property name (accepted, not used)
inline constexpr uint32_t CellPropertyWordE = 473;  //!< cell property name (accepted, not used)
inline constexpr uint32_t DescendantFlagWordA = 522;  //!< descendants flag 0x10: members at the target
inline constexpr uint32_t DescendantFlagWordB = 523;  //!< descendants flag 0x20: members above the target
inline constexpr uint32_t DescendantFlagWordC = 524;  //!< descendants flag 0x40: members below the target
inline constexpr uint32_t DescendantFlagWordD = 525;  //!< descendants flags 0xA0: above the target, start member included
inline constexpr uint32_t OrderFlagWord = 527;  //!< orders a set without keeping the hierarchy
inline constexpr uint32_t ConditionalKindWord = 621;  //!< piecewise kind: one piece and one otherwise
inline constexpr uint32_t CaseKindWord = 622;  //!< piecewise kind: pieces that test one operand
inline constexpr uint32_t AltCaseKindWord = 623;  //!< piecewise kind: as case
inline constexpr uint32_t InaccessibleBehaviourWord1 = 1840;  //!< inaccessible-member behaviour 1
inline constexpr uint32_t InaccessibleBehaviourWord2 = 1841;  //!< inaccessible-member behaviour 2
inline constexpr uint32_t InaccessibleBehaviourWord3 = 1842;  //!< inaccessible-member behaviour 3

// --- Query request: function elements
// The element names that open a function application, one per row of the request element
// table; each text is the operation's mnemonic (typos of the mnemonics corrected).
inline constexpr uint32_t CrossJoinSetOpElement = 416;  //!< operation 38 "crossJoinSet" (row 38)
inline constexpr uint32_t SetOpElement = 490;  //!< operation 34 "set" (row 35)
inline constexpr uint32_t RangeSetOpElement = 491;  //!< operation 53 "rangeSet" (row 53)
inline constexpr uint32_t MemberSetOpElement = 492;  //!< operation 36 "memberSet" (row 36)
inline constexpr uint32_t ChildrenSetOpElement = 493;  //!< operation 37 "childrenSet" (row 37)
inline constexpr uint32_t BottomCountSetOpElement = 494;  //!< operation 48 "bottomCountSet" (row 48)
inline constexpr uint32_t BottomPercentSetOpElement = 495;  //!< operation 49 "bottomPercentSet" (row 49)
inline constexpr uint32_t BottomSumSetOpElement = 496;  //!< operation 50 "bottomSumSet" (row 50)
inline constexpr uint32_t AncestorSetOpElement = 497;  //!< operation 41 "ancestorSet" (row 41)
inline constexpr uint32_t AscendantSetOpElement = 498;  //!< operation 39 "ascendantSet" (row 39)
inline constexpr uint32_t DescendantSetOpElement = 499;  //!< operation 40 "descendantSet" (row 40)
inline constexpr uint32_t DifferenceSetOpElement = 500;  //!< operation 56 "differenceSet" (row 56)
inline constexpr uint32_t DistinctSetOpElement = 501;  //!< operation 54 "distinctSet" (row 54)
inline constexpr uint32_t FilterSetOpElement = 502;  //!< operation 42 "filterSet" (row 42)
inline constexpr uint32_t GenerateSetOpElement = 503;  //!< operation 65 "generateSet" (row 64)
inline constexpr uint32_t HierarchizeSetOpElement = 504;  //!< operation 44 "hierarchizeSet" (row 44)
inline constexpr uint32_t IntersectSetOpElement = 505;  //!< operation 57 "intersectSet" (row 57)
inline constexpr uint32_t LastPeriodsOpElement = 506;  //!< operation 60 "lastPeriods" (row 59)
inline constexpr uint32_t MTDOpElement = 507;  //!< operation 63 "mTD" (row 62)
inline constexpr uint32_t OrderSetOpElement = 508;  //!< operation 43 "orderSet" (row 43)
inline constexpr uint32_t PeriodsToDateOpElement = 509;  //!< operation 59 "periodsToDate" (row 58)
inline constexpr uint32_t QTDOpElement = 510;  //!< operation 62 "qTD" (row 61)
inline constexpr uint32_t SiblingSetOpElement = 511;  //!< operation 52 "siblingSet" (row 52)
inline constexpr uint32_t TopCountSetOpElement = 512;  //!< operation 45 "topCountSet" (row 45)
inline constexpr uint32_t TopPercentSetOpElement = 513;  //!< operation 46 "topPercentSet" (row 46)
inline constexpr uint32_t TopSumSetOpElement = 514;  //!< operation 47 "topSumSet" (row 47)
inline constexpr uint32_t UnionSetOpElement = 515;  //!< operation 55 "unionSet" (row 55)
inline constexpr uint32_t WTDOpElement = 516;  //!< operation 64 "wTD" (row 63)
inline constexpr uint32_t YTDOpElement = 517;  //!< operation 61 "yTD" (row 60)
inline constexpr uint32_t NamedSetOpElement = 518;  //!< operation 51 "namedSet" (row 51)
inline constexpr uint32_t HeadOpElement = 519;  //!< operation 31 "head" (row 32)
inline constexpr uint32_t TailOpElement = 520;  //!< operation 32 "tail" (row 33)
inline constexpr uint32_t SubsetOpElement = 521;  //!< operation 33 "subset" (row 34)
inline constexpr uint32_t TupleOpElement = 528;  //!< operation 29 "tuple" (row 30)
inline constexpr uint32_t CurrentMemberOpElement = 529;  //!< operation 12 "currentMember" (row 13)
inline constexpr uint32_t DimensionOpElement = 531;  //!< operation 0 "dimension" (row 1)
inline constexpr uint32_t HierarchyOpElement = 532;  //!< operation 1 "hierarchy" (row 2)
inline constexpr uint32_t LevelOpElement = 533;  //!< operation 2 "level" (row 3)
inline constexpr uint32_t LevelsOpElement = 534;  //!< operation 3 "levels" (row 4)
inline constexpr uint32_t DefaultMemberOpElement = 535;  //!< operation 13 "defaultMember" (row 14)
inline constexpr uint32_t AncestorOpElement = 536;  //!< operation 11 "ancestor" (row 12)
inline constexpr uint32_t ClosingPeriodOpElement = 537;  //!< operation 26 "closingPeriod" (row 27)
inline constexpr uint32_t CousinOpElement = 538;  //!< operation 21 "cousin" (row 22)
inline constexpr uint32_t LinkMemberOpElement = 539;  //!< operation 22 "linkMember" (row 23)
inline constexpr uint32_t NoMemberOpElement = 540;  //!< operation 23 "noMember" (row 24)
inline constexpr uint32_t OpeningPeriodOpElement = 541;  //!< operation 25 "openingPeriod" (row 26)
inline constexpr uint32_t ParallelPeriodOpElement = 542;  //!< operation 24 "parallelPeriod" (row 25)
inline constexpr uint32_t ParentOpElement = 543;  //!< operation 10 "parent" (row 11)
inline constexpr uint32_t FirstChildOpElement = 544;  //!< operation 15 "firstChild" (row 16)
inline constexpr uint32_t LastChildOpElement = 545;  //!< operation 16 "lastChild" (row 17)
inline constexpr uint32_t PreviousMemberOpElement = 546;  //!< operation 17 "previousMember" (row 18)
inline constexpr uint32_t NextMemberOpElement = 547;  //!< operation 18 "nextMember" (row 19)
inline constexpr uint32_t LeadOpElement = 548;  //!< operation 27 "lead" (row 28)
inline constexpr uint32_t LagOpElement = 549;  //!< operation 28 "lag" (row 29)
inline constexpr uint32_t ItemOpElement = 550;  //!< operation 30 "item" (row 31)
inline constexpr uint32_t FirstSiblingOpElement = 551;  //!< operation 19 "firstSibling" (row 20)
inline constexpr uint32_t LastSiblingOpElement = 552;  //!< operation 20 "lastSibling" (row 21)
inline constexpr uint32_t AggregateOpElement = 553;  //!< operation 66 "aggregate" (row 65)
inline constexpr uint32_t AvgOpElement = 554;  //!< operation 67 "avg" (row 66)
inline constexpr uint32_t CountOpElement = 555;  //!< operation 74 "count" (row 73)
inline constexpr uint32_t MaxOpElement = 556;  //!< operation 68 "max" (row 67)
inline constexpr uint32_t MedianOpElement = 557;  //!< operation 72 "median" (row 71)
inline constexpr uint32_t MinOpElement = 558;  //!< operation 69 "min" (row 68)
inline constexpr uint32_t RankOpElement = 559;  //!< operation 75 "rank" (row 74)
inline constexpr uint32_t StddevOpElement = 560;  //!< operation 70 "stddev" (row 69)
inline constexpr uint32_t SumOpElement = 561;  //!< operation 73 "sum" (row 72)
inline constexpr uint32_t VarOpElement = 562;  //!< operation 71 "var" (row 70)
inline constexpr uint32_t OrdinalOpElement = 563;  //!< operation 4 "ordinal" (row 5)
inline constexpr uint32_t PlusOpElement = 572;  //!< operation 79 "plus" (row 77)
inline constexpr uint32_t MinusOpElement = 573;  //!< operation 80 "minus" (row 78)
inline constexpr uint32_t TimesOpElement = 574;  //!< operation 81 "times" (row 79)
inline constexpr uint32_t DivideOpElement = 575;  //!< operation 82 "divide" (row 80)
inline constexpr uint32_t ConcatOpElement = 576;  //!< operation 83 "concat" (row 81)
inline constexpr uint32_t TanhypOpElement = 577;  //!< operation 97 "tanhyp" (row 95)
inline constexpr uint32_t CoshypOpElement = 578;  //!< operation 98 "coshyp" (row 96)
inline constexpr uint32_t SinhypOpElement = 579;  //!< operation 99 "sinhyp" (row 97)
inline constexpr uint32_t TanOpElement = 580;  //!< operation 100 "tan" (row 98)
inline constexpr uint32_t CosOpElement = 581;  //!< operation 101 "cos" (row 99)
inline constexpr uint32_t SinOpElement = 582;  //!< operation 102 "sin" (row 100)
inline constexpr uint32_t ArctanOpElement = 583;  //!< operation 103 "arctan" (row 101)
inline constexpr uint32_t ArccosOpElement = 584;  //!< operation 104 "arccos" (row 102)
inline constexpr uint32_t ArcsinOpElement = 585;  //!< operation 105 "arcsin" (row 103)
inline constexpr uint32_t Log10OpElement = 586;  //!< operation 106 "log10" (row 104)
inline constexpr uint32_t LnOpElement = 587;  //!< operation 107 "ln" (row 105)
inline constexpr uint32_t ExpOpElement = 588;  //!< operation 108 "exp" (row 106)
inline constexpr uint32_t SqrtOpElement = 589;  //!< operation 109 "sqrt" (row 107)
inline constexpr uint32_t OrOpElement = 590;  //!< operation 91 "or" (row 89)
inline constexpr uint32_t XorOpElement = 591;  //!< operation 93 "xor" (row 91)
inline constexpr uint32_t AndOpElement = 592;  //!< operation 90 "and" (row 88)
inline constexpr uint32_t NotOpElement = 593;  //!< operation 92 "not" (row 90)
inline constexpr uint32_t EqOpElement = 594;  //!< operation 84 "eq" (row 82)
inline constexpr uint32_t NeOpElement = 595;  //!< operation 85 "ne" (row 83)
inline constexpr uint32_t LtOpElement = 596;  //!< operation 88 "lt" (row 86)
inline constexpr uint32_t GtOpElement = 597;  //!< operation 86 "gt" (row 84)
inline constexpr uint32_t LeOpElement = 598;  //!< operation 89 "le" (row 87)
inline constexpr uint32_t GeOpElement = 599;  //!< operation 87 "ge" (row 85)
inline constexpr uint32_t IsEmptyOpElement = 600;  //!< operation 76 "isEmpty" (row 75)
inline constexpr uint32_t IsAncestorOpElement = 601;  //!< operation 119 "isAncestor" (row 117)
inline constexpr uint32_t ContainsOpElement = 603;  //!< operation 94 "contains" (row 92)
inline constexpr uint32_t StartsWithOpElement = 605;  //!< operation 95 "starsWith" (row 93)
inline constexpr uint32_t EndsWithOpElement = 606;  //!< operation 96 "endsWith" (row 94)
inline constexpr uint32_t CoalesceEmptyOpElement = 607;  //!< operation 77 "coaelsceempty" (row 76)
inline constexpr uint32_t PropertyValueOpElement = 608;  //!< operation 117 "propertyValue" (row 113)
inline constexpr uint32_t QualIdentifierOpElement = 610;  //!< operation 9 "qualIdentifier" (row 10)
inline constexpr uint32_t QualhierarchyOpElement = 611;  //!< operation 5 "qualhierarchy" (row 6)
inline constexpr uint32_t QuallevelOpElement = 612;  //!< operation 6 "quallevel" (row 7)
inline constexpr uint32_t QualmemberOpElement = 613;  //!< operation 7 "qualmember" (row 8)
inline constexpr uint32_t QualpropertyOpElement = 614;  //!< operation 8 "qualproperty" (row 9)
inline constexpr uint32_t ExpressionOpElement = 647;  //!< operation 141 "expression" (row 0)
inline constexpr uint32_t RootMembersOpElement = 1366;  //!< operation 14 "rootMembers" (row 15)
inline constexpr uint32_t ToUpperOpElement = 1390;  //!< operation 115 "toUpper" (row 114)
inline constexpr uint32_t ToLowerOpElement = 1391;  //!< operation 116 "toLower" (row 115)
inline constexpr uint32_t AbsOpElement = 1393;  //!< operation 110 "abs" (row 108)
inline constexpr uint32_t RoundOpElement = 1394;  //!< operation 111 "round" (row 109)
inline constexpr uint32_t RoundUpOpElement = 1395;  //!< operation 112 "roundUp" (row 110)
inline constexpr uint32_t RoundDownOpElement = 1396;  //!< operation 113 "roundDown" (row 111)
inline constexpr uint32_t PowerOpElement = 1397;  //!< operation 114 "power" (row 112)
inline constexpr uint32_t IsOpElement = 1438;  //!< operation 118 "is" (row 116)

// --- Query errors
inline constexpr uint32_t QueryErrorCategoryWord = 429;  //!< category of every query message record
inline constexpr uint32_t ErrorCategoryAttr = 431;  //!< category attribute of an error element
inline constexpr uint32_t ErrorCodeAttr = 432;  //!< code attribute of an error element
inline constexpr uint32_t ErrorElement = 433;  //!< one reported error
inline constexpr uint32_t ErrorContextAttr = 434;  //!< request path attribute of an error element
inline constexpr uint32_t ErrorListElement = 648;  //!< the list of reported errors
inline constexpr uint32_t ErrorMessageAttr = 649;  //!< message attribute of an error element
inline constexpr uint32_t CubeNotLoadedCategoryWord = 653;  //!< category of the cube-not-loaded error
inline constexpr uint32_t ResponseElement = 866;  //!< root of error documents and of metadata responses

// --- Metadata: request types
inline constexpr uint32_t CatalogRequest = 876;
inline constexpr uint32_t SchemaRequest = 877;
inline constexpr uint32_t CubeRequest = 878;
inline constexpr uint32_t DimensionRequest = 879;
inline constexpr uint32_t HierarchyRequest = 880;  //!< also the hierarchy attribute of named-set rows
inline constexpr uint32_t MeasureRequest = 881;
inline constexpr uint32_t MeasureScopeRequest = 882;
inline constexpr uint32_t LevelRequest = 883;
inline constexpr uint32_t MemberRequest = 884;
inline constexpr uint32_t SharedMemberRequest = 885;
inline constexpr uint32_t AttributeRequest = 886;
inline constexpr uint32_t UnitRequest = 887;
inline constexpr uint32_t ConversionRequest = 888;
inline constexpr uint32_t VariableRequest = 890;
inline constexpr uint32_t AliasTableRequest = 891;
inline constexpr uint32_t NamedSetRequest = 892;
inline constexpr uint32_t MacroRequest = 893;

// --- Metadata: elements and attributes
// A requested property becomes an attribute under its own name, so these are XML names; all differ.
inline constexpr uint32_t OtherCaptionElement = 5;  //!< child of a row: one per entry of the requested-captions map
inline constexpr uint32_t CurrentPeriodAttr = 334;  //!< current period of the cube
inline constexpr uint32_t DefaultMeasureAttr = 335;  //!< unique name of the default measure
inline constexpr uint32_t LevelTypeAttr = 364;  //!< level attribute and its only word
inline constexpr uint32_t RowElement = 849;  //!< one element per answered object
inline constexpr uint32_t CatalogNameAttr = 895;  //!< catalog constraint, and catalog-name attribute
inline constexpr uint32_t SchemaNameAttr = 896;  //!< schema constraint, and schema-name attribute
inline constexpr uint32_t CubeNameAttr = 897;  //!< cube constraint, and cube-name attribute
inline constexpr uint32_t CreateDateAttr = 898;  //!< cube creation timestamp
inline constexpr uint32_t SchemaUpdateDateAttr = 899;  //!< timestamp of the last schema update
inline constexpr uint32_t DataUpdateDateAttr = 900;  //!< timestamp of the last data update
inline constexpr uint32_t DimensionUniqueNameAttr = 901;  //!< dimension constraint; dimension unique name
inline constexpr uint32_t DimensionNameAttr = 907;  //!< dimension name
inline constexpr uint32_t CaptionKeyAttr = 908;  //!< attribute of `OtherCaptionElement`: the entry's key
inline constexpr uint32_t CaptionAttr = 909;  //!< caption attribute of rows and of `OtherCaptionElement`
inline constexpr uint32_t RegularDimensionAttr = 911;  //!< neither measure nor time dimension
inline constexpr uint32_t MeasureDimensionAttr = 912;  //!< measure dimension
inline constexpr uint32_t TimeDimensionAttr = 913;  //!< time dimension
inline constexpr uint32_t DefaultHierarchyAttr = 914;  //!< unique name of the default hierarchy
inline constexpr uint32_t DescriptionAttr = 915;  //!< description attribute of rows
inline constexpr uint32_t HierarchyUniqueNameAttr = 916;  //!< hierarchy constraint; hierarchy unique name
inline constexpr uint32_t HierarchyNameAttr = 917;  //!< hierarchy name
inline constexpr uint32_t SuppressedCodeAttr = 918;  //!< whether the member's code is a kept-out code
inline constexpr uint32_t SuppressedParentCodeAttr = 919;  //!< the requested code under which the member was loaded as a kept-out child
inline constexpr uint32_t BalancedAttr = 920;  //!< hierarchy shape flags
inline constexpr uint32_t RaggedAttr = 921;  //!< hierarchy shape flags
inline constexpr uint32_t NetworkAttr = 922;  //!< hierarchy shape flags
inline constexpr uint32_t ParentChildAttr = 923;  //!< hierarchy shape flags
inline constexpr uint32_t DefaultMemberAttr = 924;  //!< unique name of the default member
inline constexpr uint32_t RootMemberAttr = 925;  //!< unique name of the single root member
inline constexpr uint32_t MeasureUniqueNameAttr = 926;  //!< measure constraint; measure unique name
inline constexpr uint32_t ScopeReservedAttr = 927;  //!< measure-scope attribute always written empty
inline constexpr uint32_t MeasureNameAttr = 928;  //!< measure name
inline constexpr uint32_t RollupAttr = 929;  //!< rollup words
inline constexpr uint32_t TimeRollupAttr = 930;  //!< rollup words
inline constexpr uint32_t DataTypeAttr = 932;  //!< data-type attribute (a type-name word)
inline constexpr uint32_t MeasureNumberAttrA = 933;  //!< the two numbers, "%d"
inline constexpr uint32_t MeasureNumberAttrB = 934;  //!< the two numbers, "%d"
inline constexpr uint32_t CurrencyMeasureAttr = 935;  //!< currency measure
inline constexpr uint32_t LevelUniqueNameAttr = 936;  //!< level constraint; level unique name
inline constexpr uint32_t LevelNameAttr = 937;  //!< level name
inline constexpr uint32_t LevelNumberAttr = 938;  //!< level-number constraint; level number
inline constexpr uint32_t ParentLevelNumberAttr = 939;  //!< level number of the parent
inline constexpr uint32_t LevelFlagAttr = 940;  //!< always `FalseWord`
inline constexpr uint32_t MemberUniqueNameAttr = 941;  //!< member constraint of metadata requests
inline constexpr uint32_t MemberNameAttr = 942;  //!< member name
inline constexpr uint32_t VariableTypeAttr = 943;  //!< variable type word
inline constexpr uint32_t ParentUniqueNameAttr = 944;  //!< unique name of the parent
inline constexpr uint32_t HasChildrenAttr = 945;  //!< whether the member has children
inline constexpr uint32_t TreeOperatorConstraint = 946;  //!< tree-operator constraint
inline constexpr uint32_t SharedHierarchyAttr = 947;  //!< shared-member hierarchy constraint
inline constexpr uint32_t SharedMemberAttr = 948;  //!< shared-member member constraint
inline constexpr uint32_t TargetHierarchyAttr = 949;  //!< hierarchy in which shared members are sought; hierarchy of a shared member
inline constexpr uint32_t SharedMemberUniqueNameAttr = 950;  //!< unique name of a shared member
inline constexpr uint32_t PropertyUniqueNameAttr = 951;  //!< property constraint; property unique name
inline constexpr uint32_t PropertyNameAttr = 952;  //!< property name
inline constexpr uint32_t UnitNameAttr = 953;  //!< unit constraint and unit name
inline constexpr uint32_t UnitTextAttr = 954;  //!< unit text
inline constexpr uint32_t ConversionNameAttr = 955;  //!< conversion constraint and name
inline constexpr uint32_t ConversionSourceAttr = 956;  //!< conversion constraints and texts
inline constexpr uint32_t ConversionTargetAttr = 957;  //!< conversion constraints and texts
inline constexpr uint32_t ConversionTextAttrA = 958;  //!< conversion texts
inline constexpr uint32_t ConversionTextAttrB = 959;  //!< conversion texts
inline constexpr uint32_t PairNameElement = 960;  //!< children of `AttributePairElement`
inline constexpr uint32_t PairValueElement = 961;  //!< children of `AttributePairElement`
inline constexpr uint32_t ConversionFlagAttr = 962;  //!< conversion flag
inline constexpr uint32_t HasParentAttr = 963;  //!< whether the parent is valid
inline constexpr uint32_t NotParentChildAttr = 964;  //!< true when the hierarchy is not parent-child
inline constexpr uint32_t VariableNameAttr = 965;  //!< variable name
inline constexpr uint32_t VariableTextAttrA = 966;  //!< variable texts
inline constexpr uint32_t VariableTextAttrB = 967;  //!< variable texts
inline constexpr uint32_t VariableKindAttr = 969;  //!< variable kind word
inline constexpr uint32_t VariableFlagAttr = 970;  //!< variable flag word
inline constexpr uint32_t VariableTextAttrC = 971;  //!< variable texts
inline constexpr uint32_t VariableTextAttrD = 972;  //!< variable texts
inline constexpr uint32_t VariableTextAttrE = 973;  //!< variable texts
inline constexpr uint32_t VariableTextAttrF = 974;  //!< variable texts
inline constexpr uint32_t CardinalityAttr = 977;  //!< cardinality, "%d"
inline constexpr uint32_t NamedSetNameAttr = 981;  //!< named-set name
inline constexpr uint32_t NamedSetTextAttr = 982;  //!< named-set text
inline constexpr uint32_t NamedSetDimensionAttr = 983;  //!< unique name of the set's dimension
inline constexpr uint32_t AliasTableNameAttr = 984;  //!< alias table name
inline constexpr uint32_t MacroNameAttr = 986;  //!< macro name
inline constexpr uint32_t MacroTypeAttr = 987;  //!< macro data type
inline constexpr uint32_t CodeAttr = 993;  //!< code of the object (`GetHALNCode`)
inline constexpr uint32_t AttributePairElement = 995;  //!< requested name that asks for the name/value pairs, and the element of one pair
inline constexpr uint32_t HiddenAttr = 996;  //!< hidden attribute; naming it in a request asks for hidden objects
inline constexpr uint32_t MemberTypeAttr = 1067;  //!< calculated or not
inline constexpr uint32_t CubeKindAttr = 1270;  //!< the cube kind
inline constexpr uint32_t MemberFlagAttr = 1275;  //!< `OVRAMember::GetMetadataFlag`
inline constexpr uint32_t DimensionTypeAttr = 1278;  //!< dimension type text
inline constexpr uint32_t PropertyRoleAttr = 1353;  //!< property role
inline constexpr uint32_t MeasureFlagAttr = 1357;  //!< `OVRAMeasure::GetBooleanAttribute`
inline constexpr uint32_t EmptyValueAttr = 1358;  //!< attribute always written empty
inline constexpr uint32_t FalseValueAttr = 1359;  //!< always `FalseWord`
inline constexpr uint32_t CurrencyCodeAttr = 1521;  //!< currency code; also the word written for `CurrencyMeasureAttr`
inline constexpr uint32_t OptimizedAttr = 1774;  //!< optimised flag of the cube

// --- Metadata: value words
inline constexpr uint32_t PlainMemberWord = 1033;  //!< the words of `MemberTypeAttr`
inline constexpr uint32_t CalculatedMemberWord = 1034;  //!< the words of `MemberTypeAttr`
inline constexpr uint32_t RollupWord5 = 1036;  //!< rollup type 5
inline constexpr uint32_t RollupWord4 = 1037;  //!< rollup type 4
inline constexpr uint32_t RollupWord6 = 1038;  //!< rollup type 6
inline constexpr uint32_t RollupWord10 = 1040;  //!< rollup type 10
inline constexpr uint32_t RollupWord11 = 1041;  //!< rollup type 11
inline constexpr uint32_t RollupWord3 = 1042;  //!< rollup type 3
inline constexpr uint32_t RollupWord2 = 1043;  //!< rollup type 2
inline constexpr uint32_t RollupWord8 = 1044;  //!< rollup type 8
inline constexpr uint32_t RollupWord1 = 1046;  //!< rollup type 1
inline constexpr uint32_t RollupWord13 = 1047;  //!< rollup type 13
inline constexpr uint32_t RollupWord0 = 1048;  //!< rollup type 0
inline constexpr uint32_t RollupWord14 = 1049;  //!< rollup type 14
inline constexpr uint32_t RollupWord12 = 1050;  //!< rollup type 12
inline constexpr uint32_t MultipleRootsWord = 1061;  //!< `RootMemberAttr` word when there is no single root
inline constexpr uint32_t LevelTypeWord = 1062;  //!< level attribute and its only word
inline constexpr uint32_t CubeKindWordA = 1271;  //!< cube kind 0, 1, 2, any other
inline constexpr uint32_t CubeKindWordB = 1272;  //!< cube kind 0, 1, 2, any other
inline constexpr uint32_t CubeKindWordC = 1273;  //!< cube kind 0, 1, 2, any other
inline constexpr uint32_t CubeKindWordD = 1274;  //!< cube kind 0, 1, 2, any other
inline constexpr uint32_t MemberFlagOffWord = 1276;  //!< its words
inline constexpr uint32_t MemberFlagOnWord = 1277;  //!< its words
inline constexpr uint32_t VariableTypeWordA = 1439;  //!< type 0 to 3
inline constexpr uint32_t VariableTypeWordB = 1440;  //!< type 0 to 3
inline constexpr uint32_t VariableTypeWordC = 1441;  //!< type 0 to 3
inline constexpr uint32_t VariableTypeWordD = 1442;  //!< type 0 to 3
inline constexpr uint32_t VariableKindWordA = 1443;  //!< kind 0 to 2
inline constexpr uint32_t VariableKindWordB = 1444;  //!< kind 0 to 2
inline constexpr uint32_t VariableKindWordC = 1445;  //!< kind 0 to 2
inline constexpr uint32_t VariableFlagWordA = 1446;  //!< flag 0, 1
inline constexpr uint32_t VariableFlagWordB = 1447;  //!< flag 0, 1

// --- Metadata: data-type words
inline constexpr uint32_t TextTypeWord = 997;  //!< data types 1 and 43
inline constexpr uint32_t DateTypeWord = 998;  //!< data types 13, 15 and 59
inline constexpr uint32_t TypeWord51 = 999;  //!< data type 51
inline constexpr uint32_t FloatTypeWord = 1001;  //!< data types 10 and 11
inline constexpr uint32_t IntegerTypeWord = 1002;  //!< data types 3, 6 and 16
inline constexpr uint32_t TypeWord8 = 1003;  //!< data type 8
inline constexpr uint32_t TypeWord22 = 1004;  //!< data type 22
inline constexpr uint32_t IntervalTypeWord = 1005;  //!< data type 17
inline constexpr uint32_t TimeTypeWord = 1006;  //!< data type 14

// --- Format rules: elements
// The words of the format rules document are fixed: the built-in rules use them.
inline constexpr uint32_t RulesRootElement = 1862;
inline constexpr uint32_t DefaultLayerElement = 1863;
inline constexpr uint32_t PropertyLayerElement = 1864;
inline constexpr uint32_t TypeLayerElement = 1865;
inline constexpr uint32_t ExpressionLayerElement = 1866;
inline constexpr uint32_t TransformationElement = 1867;
inline constexpr uint32_t TypeTransformationWord = 1871;  //!< an element and an xsi:type value
inline constexpr uint32_t ConditionElement = 1872;
inline constexpr uint32_t UnaryConditionWord = 1873;  //!< an element and an xsi:type value
inline constexpr uint32_t BinaryConditionElement = 1874;
inline constexpr uint32_t PropertyElement = 1881;
inline constexpr uint32_t ExpressionElement = 1882;
inline constexpr uint32_t FormatTypeProperty = 1883;  //!< the format-type element and the format-type property
inline constexpr uint32_t ResultElement = 1884;
inline constexpr uint32_t CaseElement = 1885;

// --- Format rules: attributes
// NameAttr, HiddenAttr and PropertyNameAttr also name request and metadata attributes
// (396, 996, 952), so the rules document's own take the prefix Rule.
inline constexpr uint32_t XsiTypeAttr = 1250;  //!< kind of a transformation or condition
inline constexpr uint32_t AlwaysApplyAttr = 1886;
inline constexpr uint32_t RuleNameAttr = 1887;  //!< name of a property or an expression
inline constexpr uint32_t ValueTypeAttr = 1888;
inline constexpr uint32_t DefaultValueAttr = 1889;
inline constexpr uint32_t FormatTypesAttr = 1890;
inline constexpr uint32_t RuleHiddenAttr = 1891;  //!< hidden flag of a property definition
inline constexpr uint32_t TypeNameAttr = 1892;
inline constexpr uint32_t MdxKeywordAttr = 1893;
inline constexpr uint32_t OperandStateAttr = 1894;
inline constexpr uint32_t StateAttr = 1895;
inline constexpr uint32_t RulePropertyNameAttr = 1896;  //!< property a result or value condition names
inline constexpr uint32_t LeftHandSideAttr = 1897;
inline constexpr uint32_t RightHandSideAttr = 1898;
inline constexpr uint32_t ComparisonAttr = 1899;
inline constexpr uint32_t OperandIndexAttr = 1900;
inline constexpr uint32_t ConditionValueAttr = 1901;

// --- Format rules: words
inline constexpr uint32_t NumberFormatWord = 132;  //!< format type 4
inline constexpr uint32_t PercentFormatWord = 133;  //!< format type 2
inline constexpr uint32_t CurrencyFormatWord = 134;  //!< format type 3
inline constexpr uint32_t DateFormatWord = 135;  //!< format type 5
inline constexpr uint32_t TimeFormatWord = 136;  //!< format type 6
inline constexpr uint32_t FormatTypesSeparator = 218;  //!< separates the words of a formatTypes value
inline constexpr uint32_t UnaryTransformationWord = 1868;
inline constexpr uint32_t BinaryTransformationWord = 1869;
inline constexpr uint32_t CaseTransformationWord = 1870;
inline constexpr uint32_t BinaryPatternConditionWord = 1875;
inline constexpr uint32_t BinaryComparisonConditionWord = 1876;
inline constexpr uint32_t ValueConditionWord = 1877;
inline constexpr uint32_t AndConditionWord = 1878;
inline constexpr uint32_t OrConditionWord = 1879;
inline constexpr uint32_t NotConditionWord = 1880;
inline constexpr uint32_t NotPresentWord = 1902;
inline constexpr uint32_t EmptyWord = 1903;
inline constexpr uint32_t PresentWord = 1904;
inline constexpr uint32_t DontCareWord = 1905;
inline constexpr uint32_t OperandValueWord = 1906;
inline constexpr uint32_t DefaultWord = 1907;
inline constexpr uint32_t TrueStateWord = 1908;
inline constexpr uint32_t FalseStateWord = 1909;
inline constexpr uint32_t LeftWord = 1910;
inline constexpr uint32_t RightWord = 1911;
inline constexpr uint32_t MinWord = 1912;
inline constexpr uint32_t MaxWord = 1913;
inline constexpr uint32_t NotEqualWord = 1914;
inline constexpr uint32_t EqualWord = 1915;
inline constexpr uint32_t LessThanWord = 1916;  //!< not used by the built-in rules; the text is ours
inline constexpr uint32_t GreaterThanWord = 1917;  //!< not used by the built-in rules; the text is ours
inline constexpr uint32_t ConstantFormatWord = 1918;  //!< format type 1
inline constexpr uint32_t AllFormatTypesWord = 1919;  //!< stands for all six format types
inline constexpr uint32_t NumberValueTypeWord = 1920;
inline constexpr uint32_t TextValueTypeWord = 1921;
inline constexpr uint32_t BooleanValueTypeWord = 1922;

// --- Format property names
// The names the built-in rules define. The parsers of named and KW7 formats write some
// properties under ids of their own (1425, 1429, 1430, 1432, 1435, 1519); those carry the same
// words as the ids the rules and the ICU parsers use, so that the rules keep their values.
// scaleSymbol (478, with the request attributes) is not a property of the built-in rules.
inline constexpr uint32_t ClockProperty = 141;  //!< time: 12- or 24-hour clock
inline constexpr uint32_t PatternCurrencySymbolProperty = 142;  //!< currency symbol (ICU currency patterns)
inline constexpr uint32_t DateStyleProperty = 143;
inline constexpr uint32_t DecimalSizeProperty = 144;  //!< number of decimals
inline constexpr uint32_t DisplayOrderProperty = 145;
inline constexpr uint32_t ExponentSizeProperty = 146;
inline constexpr uint32_t GroupDelimiterProperty = 148;
inline constexpr uint32_t ShowAmPmProperty = 155;
inline constexpr uint32_t ShowDaysProperty = 157;
inline constexpr uint32_t ShowHoursProperty = 158;
inline constexpr uint32_t ShowMillisecondsProperty = 159;
inline constexpr uint32_t ShowMinutesProperty = 160;
inline constexpr uint32_t ShowTimeZoneProperty = 162;
inline constexpr uint32_t ShowSecondsProperty = 163;
inline constexpr uint32_t UseGroupingProperty = 166;
inline constexpr uint32_t UseScientificProperty = 167;
inline constexpr uint32_t DecimalDelimiterProperty = 172;
inline constexpr uint32_t SignProperty = 177;  //!< negative-number sign
inline constexpr uint32_t CurrencyCodeProperty = 264;  //!< currency code (called CurrencySymbolProperty by the cell iterator: it holds a code)
inline constexpr uint32_t ScaleProperty = 407;  //!< scale -3 or -6 of a named format
inline constexpr uint32_t XmlLangProperty = 1422;  //!< locale of a format description
inline constexpr uint32_t PercentPatternFormatWord = 1425;  //!< format type of ICU percent patterns
inline constexpr uint32_t NamedCurrencySymbolProperty = 1429;  //!< currency symbol (named formats)
inline constexpr uint32_t Kw7DecimalSizeProperty = 1430;  //!< number of decimals (KW7 formats)
inline constexpr uint32_t NamedGroupDelimiterProperty = 1432;  //!< group separator (named formats)
inline constexpr uint32_t NamedUseGroupingProperty = 1435;  //!< digit grouping (named formats)
inline constexpr uint32_t NamedDecimalDelimiterProperty = 1519;  //!< decimal separator (named formats)

// --- Format strings: markup
// Character references and the characters they stand for, and the markup of the format
// string handed to the host, which must be well-formed XML.
inline constexpr uint32_t LessThanReference = 110;
inline constexpr uint32_t GreaterThanReference = 111;
inline constexpr uint32_t QuoteReference = 112;
inline constexpr uint32_t ApostropheReference = 113;
inline constexpr uint32_t AmpersandReference = 114;
inline constexpr uint32_t LessThanCharacter = 118;
inline constexpr uint32_t GreaterThanCharacter = 119;
inline constexpr uint32_t QuoteCharacter = 120;
inline constexpr uint32_t ApostropheCharacter = 180;
inline constexpr uint32_t SlashMark = 673;  //!< slash of an empty element and of an end tag
inline constexpr uint32_t EqualsMark = 679;  //!< between an attribute's name and value
inline constexpr uint32_t OpenParenthesisMark = 685;  //!< opens the operand list of a cache key; opens a KW7 negative pattern
inline constexpr uint32_t CloseParenthesisMark = 686;  //!< closes the operand list of a cache key
inline constexpr uint32_t FormatStringElement = 1413;  //!< wrapper element of a format string
inline constexpr uint32_t TagOpenMark = 1414;
inline constexpr uint32_t TagCloseMark = 1415;
inline constexpr uint32_t AttributeQuoteMark = 1416;
inline constexpr uint32_t AmpersandCharacter = 1803;

// --- Named formats and ICU patterns
inline constexpr uint32_t GroupedNumberTail = 124;  //!< what follows "#," in a grouped number format
inline constexpr uint32_t PercentFormatName = 125;
inline constexpr uint32_t AltPercentFormatName = 126;
inline constexpr uint32_t PlainNumberFormat = 127;  //!< number format without grouping
inline constexpr uint32_t ScientificFormatName = 128;
inline constexpr uint32_t OptionalDigitMark = 183;
inline constexpr uint32_t PercentMark = 192;
inline constexpr uint32_t CurrencyPlaceholder = 204;  //!< currency sign of ICU patterns
inline constexpr uint32_t ExponentMark = 205;
inline constexpr uint32_t DigitMark = 1498;
inline constexpr uint32_t GeneralFormatName = 1499;
inline constexpr uint32_t CubeCurrencySign = 1525;  //!< currency sign that stands for the cube's currency

// --- KW7 formats
// Code prefixes are tested in order, so a longer prefix stands before the shorter one it starts with.
inline constexpr uint32_t TwoDigitWord = 173;  //!< hours shown with two digits
inline constexpr uint32_t TwelveHourWord = 174;  //!< clock of 12 hours
inline constexpr uint32_t NumericWord = 175;  //!< days or hours shown as numbers
inline constexpr uint32_t TwentyFourHourWord = 176;  //!< clock of 24 hours
inline constexpr uint32_t ParenthesesSignWord = 178;  //!< negative numbers in parentheses
inline constexpr uint32_t ShortDateStyleWord = 246;
inline constexpr uint32_t LongDateStyleWord = 247;
inline constexpr uint32_t DayMonthYearWord = 248;
inline constexpr uint32_t MonthDayYearWord = 249;
inline constexpr uint32_t Kw7CurrencyCode = 1954;  //!< currency, grouped
inline constexpr uint32_t Kw7PlainNumberCode = 1955;  //!< number, not grouped
inline constexpr uint32_t Kw7GroupedNumberCode = 1956;  //!< number, grouped
inline constexpr uint32_t Kw7UnusedCode1957 = 1957;  //!< not used
inline constexpr uint32_t Kw7UnusedCode1958 = 1958;  //!< not used
inline constexpr uint32_t Kw7LongMdyDateCode = 1959;
inline constexpr uint32_t Kw7ShortMdyDateCode = 1960;
inline constexpr uint32_t Kw7LongDmyDateCode = 1961;
inline constexpr uint32_t Kw7ShortDmyDateCode = 1962;
inline constexpr uint32_t Kw7TwoDigit12HourCode = 1963;
inline constexpr uint32_t Kw7Numeric12HourCode = 1964;
inline constexpr uint32_t Kw7TwoDigit24HourCode = 1965;
inline constexpr uint32_t Kw7Numeric24HourCode = 1966;

}  // namespace OVRAStr
