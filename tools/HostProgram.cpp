// One run of kelvo-host. The cheap checks come first (the request is read and parsed and
// its root element known before the cube is loaded), so bad input costs nothing else.
// Objects go in the host's order: the request's objects inside the connection's life,
// the connection inside the toolkit's, and the configuration outlives them all.
#include "HostProgram.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>

#include "HostErrors.h"
#include "HostMetadata.h"
#include "HostQuery.h"
#include "HostSession.h"
#include "core/BRNThrowable.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "host/HXWMetadataRequest.h"
#include "host/HXWXMLUtil.h"
#include "memory/MemLoader.h"
#include "util/VOSKI18Nres.h"

namespace {

//! Largest request document read (the parser's own limits bound what it builds from it).
constexpr std::streamsize MAX_REQUEST_BYTES = 64 << 20;

enum class Entry { Execute, Validate, Metadata };

//! The text of the request `path` ("-": `in`); false, with `error` set, when it cannot be read.
bool ReadRequest(const std::string& path, std::istream& in, std::string& text, std::string& error) {
    std::ifstream file;
    std::istream* source = &in;
    if (path != "-") {
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored)) {
            error = "is a directory";
            return false;
        }
        file.open(path, std::ios::binary);
        if (!file) {
            error = std::strerror(errno);
            return false;
        }
        source = &file;
    }
    std::ostringstream read;
    read << source->rdbuf();
    // An empty stream sets failbit on the copy; only a real read error counts.
    if (source->bad()) {
        error = "read error";
        return false;
    }
    text = read.str();
    if (static_cast<std::streamsize>(text.size()) > MAX_REQUEST_BYTES) {
        error = "larger than " + std::to_string(MAX_REQUEST_BYTES >> 20) + " MiB";
        return false;
    }
    return true;
}

//! The host configuration installed while it lives.
struct InstalledConfiguration {
    explicit InstalledConfiguration(std::unique_ptr<HXWConfiguration> configuration) {
        HXWDispatcher::SetConfiguration(std::move(configuration));
    }
    ~InstalledConfiguration() { HXWDispatcher::SetConfiguration(nullptr); }
    InstalledConfiguration(const InstalledConfiguration&) = delete;
    InstalledConfiguration& operator=(const InstalledConfiguration&) = delete;
};

}  // namespace

HostStatus_e HostProgram::Run(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::string shownPath = HostErrors::Printable(options.request == "-" ? "standard input" : options.request);
    std::string text, why;
    if (!ReadRequest(options.request, in, text, why)) {
        HostErrors::Line(err, shownPath + ": cannot be read: " + why);
        return HOST_BAD_INPUT;
    }
    BRNIDOM_Parser parser;
    if (!parser.parse(text.data(), text.size())) {
        HostErrors::Line(err, shownPath + ": not a well-formed document: " +
                                  HostErrors::Printable(parser.getErrorText().toUtf8()));
        return HOST_BAD_INPUT;
    }
    const BRNIDOM_Document request = parser.getDocument();
    const I18NString root = HXWXMLUtil::GetName(request.getDocumentElement());
    const I18NString executeName = VOSKI18Nres::getString(OVRAStr::ExecuteRequestElement);
    const I18NString validateName = VOSKI18Nres::getString(OVRAStr::ValidateRequestElement);
    Entry entry;
    if (root == executeName) {
        entry = Entry::Execute;
    } else if (root == validateName) {
        entry = Entry::Validate;
    } else if (root == HXWMetadataRequest::REQUEST_ELEMENT) {
        entry = Entry::Metadata;
    } else {
        HostErrors::Line(err, shownPath + ": unknown root element <" + HostErrors::Printable(root.toUtf8()) +
                                  ">; expected <" + executeName.toUtf8() + ">, <" + validateName.toUtf8() + "> or <" +
                                  HXWMetadataRequest::REQUEST_ELEMENT + ">");
        return HOST_BAD_INPUT;
    }

    std::unique_ptr<HXWConfiguration> configuration;
    if (!options.config.empty()) {
        I18NString reason;
        configuration = HXWConfiguration::CreateFromFile(options.config.c_str(), &reason);
        if (!configuration) {
            HostErrors::Line(err, HostErrors::Printable(options.config) + ": not a configuration: " +
                                      HostErrors::Printable(reason.toUtf8()));
            return HOST_BAD_INPUT;
        }
    }
    InstalledConfiguration installed(std::move(configuration));
    try {
        std::unique_ptr<HostSession> session;
        try {
            session = std::make_unique<HostSession>(options.cube);
        } catch (const MemLoadError& error) {
            HostErrors::Line(err, HostErrors::Printable(error.getMessageText().toUtf8()));
            return HOST_BAD_INPUT;
        }
        HXWConnection& host = session->Connection();
        // The result is printed only once the request has run whole, so a failure leaves
        // standard output empty.
        std::ostringstream result;
        HostStatus_e status = HOST_OK;
        switch (entry) {
            case Entry::Metadata: HostMetadata::Run(host, request, options.xml, result); break;
            case Entry::Execute: HostQuery::Execute(host, request, options.xml, result); break;
            case Entry::Validate: status = HostQuery::Validate(host, request, result, err); break;
        }
        out << result.str();
        return status;
    } catch (const BRNThrowable& error) {
        HostErrors::Report(err, error);
        return HOST_REQUEST_ERROR;
    } catch (const std::exception& error) {
        HostErrors::Line(err, HostErrors::Printable(error.what()));
        return HOST_REQUEST_ERROR;
    }
}
