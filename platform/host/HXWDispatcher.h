// HXWDispatcher: the host's process-wide services for providers: the configuration the
// host installed, and the host's own log. A host installs its configuration before its
// connections serve requests and keeps it while they do: GetConfiguration hands out a
// plain pointer. Callers that search the document from several threads serialise their
// searches (the toolkit's configuration lock does), since the DOM is not made for
// concurrent use.
#pragma once

#include <memory>

#include "core/BRNSmartPointer.h"
#include "host/HXWConfiguration.h"
#include "host/TRZLogger.h"

//! Process-wide host services.
class HXWDispatcher {
public:
    //! The installed configuration; null when the host has none.
    static HXWConfiguration* GetConfiguration();
    //! Installs `configuration` (null removes it), deleting the one installed before.
    static void SetConfiguration(std::unique_ptr<HXWConfiguration> configuration);

    //! The host's own log: component "HXW", logger "Dispatcher".
    static BRNSmartPointer<TRZLogger> GetLog();
};
