// The in-memory objects' answers that go through the toolkit's pooled texts and results.
#include "memory/MemObjects.h"

#include "foundation/OVRAResult.h"
#include "foundation/OVRAString.h"

void MemMacro::GetValue(BRNSmartPointer<OVRAResult>& out) { out = m_value.MakeResult(m_connection); }

void MemUnit::GetCaption(OVRAString& out) { out = m_fields.caption; }

void MemUnit::GetDescription(OVRAString& out) { out = m_fields.description; }

void MemConversion::GetCaption(OVRAString& out) { out = m_fields.caption; }

void MemConversion::GetDescription(OVRAString& out) { out = m_fields.description; }
