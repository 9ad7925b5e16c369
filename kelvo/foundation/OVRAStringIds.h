// String-table ids of the toolkit's vocabulary, each named once by its role. The texts
// are the string table's (VOSKI18Nres::getString).
#pragma once

#include <cstdint>

namespace OVRAStr {

inline constexpr uint32_t TrueText = 0;
inline constexpr uint32_t FalseText = 1;
inline constexpr uint32_t EmptyText = 3;

// Application element names of the request vocabulary, one per operation.
inline constexpr uint32_t CrossJoinSetOpElement = 416;
inline constexpr uint32_t SetOpElement = 490;
inline constexpr uint32_t RangeSetOpElement = 491;
inline constexpr uint32_t MemberSetOpElement = 492;
inline constexpr uint32_t ChildrenSetOpElement = 493;
inline constexpr uint32_t BottomCountSetOpElement = 494;
inline constexpr uint32_t BottomPercentSetOpElement = 495;
inline constexpr uint32_t BottomSumSetOpElement = 496;
inline constexpr uint32_t AncestorSetOpElement = 497;
inline constexpr uint32_t AscendantSetOpElement = 498;
inline constexpr uint32_t DescendantSetOpElement = 499;
inline constexpr uint32_t DifferenceSetOpElement = 500;
inline constexpr uint32_t DistinctSetOpElement = 501;
inline constexpr uint32_t FilterSetOpElement = 502;
inline constexpr uint32_t GenerateSetOpElement = 503;
inline constexpr uint32_t HierarchizeSetOpElement = 504;
inline constexpr uint32_t IntersectSetOpElement = 505;
inline constexpr uint32_t LastPeriodsOpElement = 506;
inline constexpr uint32_t MTDOpElement = 507;
inline constexpr uint32_t OrderSetOpElement = 508;
inline constexpr uint32_t PeriodsToDateOpElement = 509;
inline constexpr uint32_t QTDOpElement = 510;
inline constexpr uint32_t SiblingSetOpElement = 511;
inline constexpr uint32_t TopCountSetOpElement = 512;
inline constexpr uint32_t TopPercentSetOpElement = 513;
inline constexpr uint32_t TopSumSetOpElement = 514;
inline constexpr uint32_t UnionSetOpElement = 515;
inline constexpr uint32_t WTDOpElement = 516;
inline constexpr uint32_t YTDOpElement = 517;
inline constexpr uint32_t NamedSetOpElement = 518;
inline constexpr uint32_t HeadOpElement = 519;
inline constexpr uint32_t TailOpElement = 520;
inline constexpr uint32_t SubsetOpElement = 521;
inline constexpr uint32_t TupleOpElement = 528;
inline constexpr uint32_t CurrentMemberOpElement = 529;
inline constexpr uint32_t DimensionOpElement = 531;
inline constexpr uint32_t HierarchyOpElement = 532;
inline constexpr uint32_t LevelOpElement = 533;
inline constexpr uint32_t LevelsOpElement = 534;
inline constexpr uint32_t DefaultMemberOpElement = 535;
inline constexpr uint32_t AncestorOpElement = 536;
inline constexpr uint32_t ClosingPeriodOpElement = 537;
inline constexpr uint32_t CousinOpElement = 538;
inline constexpr uint32_t LinkMemberOpElement = 539;
inline constexpr uint32_t NoMemberOpElement = 540;
inline constexpr uint32_t OpeningPeriodOpElement = 541;
inline constexpr uint32_t ParallelPeriodOpElement = 542;
inline constexpr uint32_t ParentOpElement = 543;
inline constexpr uint32_t FirstChildOpElement = 544;
inline constexpr uint32_t LastChildOpElement = 545;
inline constexpr uint32_t PreviousMemberOpElement = 546;
inline constexpr uint32_t NextMemberOpElement = 547;
inline constexpr uint32_t LeadOpElement = 548;
inline constexpr uint32_t LagOpElement = 549;
inline constexpr uint32_t ItemOpElement = 550;
inline constexpr uint32_t FirstSiblingOpElement = 551;
inline constexpr uint32_t LastSiblingOpElement = 552;
inline constexpr uint32_t AggregateOpElement = 553;
inline constexpr uint32_t AvgOpElement = 554;
inline constexpr uint32_t CountOpElement = 555;
inline constexpr uint32_t MaxOpElement = 556;
inline constexpr uint32_t MedianOpElement = 557;
inline constexpr uint32_t MinOpElement = 558;
inline constexpr uint32_t RankOpElement = 559;
inline constexpr uint32_t StddevOpElement = 560;
inline constexpr uint32_t SumOpElement = 561;
inline constexpr uint32_t VarOpElement = 562;
inline constexpr uint32_t OrdinalOpElement = 563;
inline constexpr uint32_t PlusOpElement = 572;
inline constexpr uint32_t MinusOpElement = 573;
inline constexpr uint32_t TimesOpElement = 574;
inline constexpr uint32_t DivideOpElement = 575;
inline constexpr uint32_t ConcatOpElement = 576;
inline constexpr uint32_t TanhypOpElement = 577;
inline constexpr uint32_t CoshypOpElement = 578;
inline constexpr uint32_t SinhypOpElement = 579;
inline constexpr uint32_t TanOpElement = 580;
inline constexpr uint32_t CosOpElement = 581;
inline constexpr uint32_t SinOpElement = 582;
inline constexpr uint32_t ArctanOpElement = 583;
inline constexpr uint32_t ArccosOpElement = 584;
inline constexpr uint32_t ArcsinOpElement = 585;
inline constexpr uint32_t Log10OpElement = 586;
inline constexpr uint32_t LnOpElement = 587;
inline constexpr uint32_t ExpOpElement = 588;
inline constexpr uint32_t SqrtOpElement = 589;
inline constexpr uint32_t OrOpElement = 590;
inline constexpr uint32_t XorOpElement = 591;
inline constexpr uint32_t AndOpElement = 592;
inline constexpr uint32_t NotOpElement = 593;
inline constexpr uint32_t EqOpElement = 594;
inline constexpr uint32_t NeOpElement = 595;
inline constexpr uint32_t LtOpElement = 596;
inline constexpr uint32_t GtOpElement = 597;
inline constexpr uint32_t LeOpElement = 598;
inline constexpr uint32_t GeOpElement = 599;
inline constexpr uint32_t IsEmptyOpElement = 600;
inline constexpr uint32_t IsAncestorOpElement = 601;
inline constexpr uint32_t ContainsOpElement = 603;
inline constexpr uint32_t StartsWithOpElement = 605;
inline constexpr uint32_t EndsWithOpElement = 606;
inline constexpr uint32_t CoalesceEmptyOpElement = 607;
inline constexpr uint32_t PropertyValueOpElement = 608;
inline constexpr uint32_t QualIdentifierOpElement = 610;
inline constexpr uint32_t QualhierarchyOpElement = 611;
inline constexpr uint32_t QuallevelOpElement = 612;
inline constexpr uint32_t QualmemberOpElement = 613;
inline constexpr uint32_t QualpropertyOpElement = 614;
inline constexpr uint32_t ExpressionOpElement = 647;
inline constexpr uint32_t RootMembersOpElement = 1366;
inline constexpr uint32_t ToUpperOpElement = 1390;
inline constexpr uint32_t ToLowerOpElement = 1391;
inline constexpr uint32_t AbsOpElement = 1393;
inline constexpr uint32_t RoundOpElement = 1394;
inline constexpr uint32_t RoundUpOpElement = 1395;
inline constexpr uint32_t RoundDownOpElement = 1396;
inline constexpr uint32_t PowerOpElement = 1397;
inline constexpr uint32_t IsOpElement = 1438;

// Configuration parameters and the request locale.
inline constexpr uint32_t ValueAttr = 394;
inline constexpr uint32_t LocaleNamespace = 439;
inline constexpr uint32_t LocaleElement = 716;
inline constexpr uint32_t UserLocaleElement = 717;
inline constexpr uint32_t ParameterNameAttr = 720;
inline constexpr uint32_t LocaleContainerElement = 867;
inline constexpr uint32_t ParameterElement = 1121;

// Marks of unique names.
inline constexpr uint32_t EmptyPartTail = 189;
inline constexpr uint32_t UniqueNameOpenMark = 677;
inline constexpr uint32_t UniqueNameCloseMark = 678;
inline constexpr uint32_t PartSeparator = 681;
inline constexpr uint32_t EmptyPartMark = 2335;

// Names of the built-in default properties.
inline constexpr uint32_t MemberTypeProperty = 402;
inline constexpr uint32_t ParentUniqueNameProperty = 420;
inline constexpr uint32_t LevelUniqueNameProperty = 421;
inline constexpr uint32_t LevelNumberProperty = 422;
inline constexpr uint32_t MemberCaptionProperty = 423;
inline constexpr uint32_t MemberUniqueNameProperty = 424;
inline constexpr uint32_t MeasureCurrencyProperty = 425;
inline constexpr uint32_t DimensionUniqueNameProperty = 426;
inline constexpr uint32_t LevelLabelProperty = 427;
inline constexpr uint32_t HierarchyUniqueNameProperty = 428;
inline constexpr uint32_t DescriptionProperty = 565;
inline constexpr uint32_t ParentCountProperty = 566;
inline constexpr uint32_t HasChildrenProperty = 568;
inline constexpr uint32_t MeasureNameProperty = 570;
inline constexpr uint32_t ParentLevelNumberProperty = 1372;

}  // namespace OVRAStr
