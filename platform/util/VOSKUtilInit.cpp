// The registration counts of the utility library's clients: one count per client name,
// guarded by one process-wide lock.
#include "util/VOSKUtilInit.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace {

struct Registrations {
    std::mutex lock;
    std::map<std::string, int, std::less<>> counts;
};

//! Made on first use, so registration works from static constructors of other libraries too.
Registrations& registrations() {
    static Registrations* r = new Registrations;  // never destroyed: clients may end registrations at exit
    return *r;
}

}  // namespace

int VOSKUtilInitialize(const char* clientName) {
    if (!clientName) return -1;
    Registrations& r = registrations();
    std::lock_guard<std::mutex> guard(r.lock);
    return ++r.counts[clientName];
}

int VOSKUtilTerminate(const char* clientName) {
    if (!clientName) return -1;
    Registrations& r = registrations();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.counts.find(std::string_view(clientName));
    if (it == r.counts.end()) return -1;
    const int left = --it->second;
    if (left == 0) r.counts.erase(it);
    return left;
}

int VOSKUtilRegistrationCount(const char* clientName) {
    if (!clientName) return 0;
    Registrations& r = registrations();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.counts.find(std::string_view(clientName));
    return it == r.counts.end() ? 0 : it->second;
}
