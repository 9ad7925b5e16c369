#include "dom/BRNIDOM.h"

#include <xercesc/dom/DOM.hpp>

BRNIDOM_DocumentHolder::~BRNIDOM_DocumentHolder() {
    if (m_doc) m_doc->release();
}
