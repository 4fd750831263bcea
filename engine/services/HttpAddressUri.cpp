// SPDX-License-Identifier: GPL-3.0-or-later
#include <uriparser/Uri.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include "engine/services/HttpAddress.hpp"

namespace velora {

namespace {
// uriparser marks a missing part with a null pointer, which differs from a part that is there but
// empty.
bool Present(const UriTextRangeA& range) {
    return range.first != nullptr;
}

// The view points into the text given to Parse, so whatever outlives that call has to be copied
// into a string.
std::string_view Text(const UriTextRangeA& range) {
    return Present(range)
               ? std::string_view(range.first,
                                  static_cast<std::size_t>(range.afterLast - range.first))
               : std::string_view();
}

std::optional<std::string> Host(const UriUriA& uri) {
    // uriparser gives an IPv6 literal without its brackets; they are put back so that a port can
    // follow the host in origin().
    if (uri.hostData.ip6) return "[" + std::string(Text(uri.hostText)) + "]";
    if (Present(uri.hostData.ipFuture) || !HttpAddress::IsHostName(Text(uri.hostText)))
        return std::nullopt;
    return std::string(Text(uri.hostText));
}

// The path and query as the request line carries them; the fragment stays with the client.
std::string Target(const UriUriA& uri) {
    std::string target;
    // Each segment brings its own slash, and a trailing slash is an empty last segment: "/a/" has
    // "a" and "", which give "/a/" again.
    for (const UriPathSegmentA* s = uri.pathHead; s; s = s->next)
        target += "/" + std::string(Text(s->text));
    if (target.empty()) target = "/";
    // Tests presence, not length, so a bare "?" is kept.
    if (Present(uri.query)) target += "?" + std::string(Text(uri.query));
    return target;
}
}  // namespace

std::optional<HttpAddress> HttpAddress::Parse(std::string_view text) {
    UriUriA uri;
    if (uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), nullptr) != URI_SUCCESS)
        return std::nullopt;
    // Frees the lists uriparser allocated on every return below; it is set up only once parsing
    // has succeeded.
    const std::unique_ptr<UriUriA, decltype(&uriFreeUriMembersA)> owner(&uri, uriFreeUriMembersA);
    HttpAddress a;
    a.scheme_ = Text(uri.scheme);
    if (a.scheme_ != "http" && a.scheme_ != "https") return std::nullopt;
    if (Present(uri.userInfo)) return std::nullopt;  // no credentials in settings
    auto host = Host(uri);
    if (!host) return std::nullopt;
    a.host_ = std::move(*host);
    // The scheme sets the default port, and an explicit one replaces it only if ParsePort accepts
    // it.
    a.port_ = a.scheme_ == "https" ? 443 : 80;
    if (Present(uri.portText)) {
        const auto port = ParsePort(Text(uri.portText));
        if (!port) return std::nullopt;
        a.port_ = *port;
    }
    a.target_ = Target(uri);
    return a;
}

}  // namespace velora
