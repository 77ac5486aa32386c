/*
 * Turns requests under /api into JSON answers from the store, the run checker and a short-lived
 * cache of top lists. Answer applies the address limit, then Route picks a method by path and
 * verb. Renaming and submitting a score first pass Authorized. Methods report refusals as ready
 * error responses, while store failures travel as exceptions up to Answer, which makes them a 503
 * with a retry time. Dates come from the today function given to the constructor, so the daily
 * board changes whenever its result does.
 */
#include "server/LeaderboardApi.h"

#include "server/DisplayName.h"
#include "server/PlayerSecret.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace http = boost::beast::http;
using nlohmann::json;

namespace {

HttpResponse Reply(const HttpRequest& request, http::status status, const json& body) {
    HttpResponse response{status, request.version()};
    response.set(http::field::content_type, "application/json");
    response.set(http::field::cache_control, "no-store");
    // With the replace handler, invalid UTF-8 in a string becomes the replacement character; the
    // default handler would throw here.
    response.body() = body.dump(-1, ' ', false, json::error_handler_t::replace);
    response.prepare_payload();
    return response;
}

// Takes a body that is already serialised, and sets the same headers as Reply so that a cached
// answer looks like a fresh one.
HttpResponse Cached(const HttpRequest& request, std::string body) {
    HttpResponse response{http::status::ok, request.version()};
    response.set(http::field::content_type, "application/json");
    response.set(http::field::cache_control, "no-store");
    response.body() = std::move(body);
    response.prepare_payload();
    return response;
}

HttpResponse Error(const HttpRequest& request, http::status status, const char* code,
                   const std::string& message, int retryAfter = 0) {
    HttpResponse response = Reply(request, status, {{"error", code}, {"message", message}});
    // Zero, the default, leaves the Retry-After header out.
    if (retryAfter > 0) {
        response.set(http::field::retry_after, std::to_string(retryAfter));
    }
    return response;
}

HttpResponse Unavailable(const HttpRequest& request) {
    return Error(request, http::status::service_unavailable, "unavailable",
                 "The leaderboard is out of reach; try again shortly.",
                 LeaderboardApi::kRetryAfter);
}

// Empty parts are dropped, so "/api//boards/today/" gives api, boards and today, and no caller
// ever sees an empty segment. Percent escapes are left as they are.
std::vector<std::string> Segments(std::string_view path) {
    std::vector<std::string> parts;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        if (slash != 0) {
            parts.emplace_back(path.substr(0, slash));
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// The integer query parameter `name` in [low, high], `fallback` when absent; nothing when it
// is there but not such a number.
std::optional<int> Parameter(std::string_view query, std::string_view name, int low, int high,
                             int fallback) {
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        const size_t eq = item.find('=');
        // The first item with the name decides: "limit=5&limit=9" gives 5. An item without an
        // equals sign is compared whole and then has an empty value, which is refused below.
        if (item.substr(0, eq) != name) {
            continue;
        }
        const std::string_view text =
            eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
        int value = 0;
        const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must fill the whole value: "5x" stops before the end, while an empty value,
        // "+5" or one too large for an int sets the error.
        if (error != std::errc{} || at != text.data() + text.size() || value < low ||
            value > high) {
            return std::nullopt;
        }
        return value;
    }
    return fallback;
}

json RowsJson(const std::vector<BoardRow>& rows) {
    json list = json::array();
    for (const BoardRow& row : rows) {
        list.push_back(
            {{"rank", row.rank}, {"id", row.id}, {"name", row.name}, {"score", row.score}});
    }
    return list;
}

// A player without a rank is sent as null, so the field is present in either case.
json RankJson(const std::optional<int64_t>& rank) {
    return rank ? json(*rank) : json(nullptr);
}

} // namespace

LeaderboardApi::LeaderboardApi(LeaderboardStore& store, RunChecker& checker, Limits limits,
                               std::function<std::string()> today)
    : store(store), checker(checker), limits(limits), today(std::move(today)),
      addressLimiter(limits.requestsPerAddress, limits.requestBurst),
      playerLimiter(limits.playersPerAddress, limits.playerBurst),
      scoreLimiter(limits.scoresPerPlayer, limits.scoreBurst) {}

std::string LeaderboardApi::UtcToday() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The _r form fills a local struct instead of a shared static one, which matters when several
    // threads ask for the date.
    gmtime_r(&now, &utc);
    std::array<char, 16> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d", &utc);
    return text.data();
}

// Decided from the header alone, before the body is read. Matching by prefix lets
// "/api/players/me/name" share the limit of "/api/players", whatever the verb; any other target
// may send no body.
size_t LeaderboardApi::BodyLimit(const HttpRequest& header) {
    const std::string_view target = header.target();
    if (target.starts_with("/api/scores")) {
        return kMaxScoreBody;
    }
    if (target.starts_with("/api/players")) {
        return kMaxNameBody;
    }
    return 0;
}

std::optional<HttpResponse> LeaderboardApi::Answer(const HttpRequest& request,
                                                   const std::string& address) {
    const std::string_view target = request.target();
    // The three forms keep a path such as "/apiary" out; an empty result tells the caller that the
    // request is not for the API.
    if (target != "/api" && !target.starts_with("/api/") && !target.starts_with("/api?")) {
        return std::nullopt;
    }
    int retryAfter = 0;
    // A rate of zero or less switches the limit off, and the limiter is then not consulted.
    if (limits.requestsPerAddress > 0.0 && !addressLimiter.Allow(address, retryAfter)) {
        return Error(request, http::status::too_many_requests, "rate_limited",
                     "Too many requests from this address; slow down.", retryAfter);
    }
    // Only these two store exceptions are answered here; any other leaves the method for the
    // caller to handle. The log line tells them apart, while the client gets the same 503 for
    // both.
    try {
        return Route(request, address);
    } catch (const StoreUnavailable& error) {
        std::fprintf(stderr, "hueroll-server: the database is out of reach: %s\n", error.what());
        return Unavailable(request);
    } catch (const StoreConflict& error) {
        std::fprintf(stderr, "hueroll-server: a write kept losing its race: %s\n", error.what());
        return Unavailable(request);
    }
}

HttpResponse LeaderboardApi::Route(const HttpRequest& request, const std::string& address) {
    const std::string_view target = request.target();
    // The query is cut off first, or it would stick to the last segment. Answer has already made
    // sure that parts[0] is "api", so it is not tested again.
    const auto parts = Segments(target.substr(0, target.find('?')));
    const http::verb method = request.method();
    const size_t count = parts.size();
    const bool get = method == http::verb::get;
    // Each test checks the count before it indexes parts, which keeps the index in range. A known
    // path with the wrong verb matches nothing and ends in the 404 below.
    if (count == 2 && parts[1] == "players" && method == http::verb::post) {
        return Register(request, address);
    }
    if (count == 4 && parts[1] == "players" && parts[2] == "me" && parts[3] == "name" &&
        method == http::verb::put) {
        return Rename(request);
    }
    if (count == 2 && parts[1] == "scores" && method == http::verb::post) {
        return SubmitScore(request);
    }
    if (get && count == 3 && parts[1] == "boards") {
        // The empty player asks for the top list. The route below cannot pass one by accident,
        // since Segments yields no empty parts.
        return Board(request, parts[2], "");
    }
    if (get && count == 5 && parts[1] == "boards" && parts[3] == "around") {
        return Board(request, parts[2], parts[4]);
    }
    if (get && count == 4 && parts[1] == "replays") {
        return Replay(request, parts[2], parts[3]);
    }
    if (get && count == 2 && parts[1] == "health") {
        return Health(request);
    }
    return Error(request, http::status::not_found, "not_found", "No such API path or method.");
}

// Expects the word Bearer, a space, then the id and the secret joined by a colon. Each failure
// gives the same empty result, so callers cannot tell an unknown id from a wrong secret.
std::optional<PlayerRecord> LeaderboardApi::Authorized(const HttpRequest& request) {
    std::string_view header = request[http::field::authorization];
    if (!header.starts_with("Bearer ")) {
        return std::nullopt;
    }
    header.remove_prefix(7);
    const size_t colon = header.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string id(header.substr(0, colon));
    const std::string_view secret = header.substr(colon + 1);
    // The form of both halves is checked before the store is asked, so a malformed header costs no
    // lookup.
    if (!PlayerSecret::IsHex(id, 32) || !PlayerSecret::IsHex(secret, 64)) {
        return std::nullopt;
    }
    auto player = store.FindPlayer(id);
    // An unknown id costs the same hash and compare as a known one.
    const std::string stored = player ? player->secretHash : std::string(64, '0');
    // Matches has to stand first: with !player in front, the || would skip the compare for an
    // unknown id. The second test still refuses such an id, whatever the compare returned.
    if (!PlayerSecret::Matches(secret, stored) || !player) {
        return std::nullopt;
    }
    return player;
}

HttpResponse LeaderboardApi::Register(const HttpRequest& request, const std::string& address) {
    int retryAfter = 0;
    // A second limit by address, on top of the one in Answer, just for creating players.
    if (limits.playersPerAddress > 0.0 && !playerLimiter.Allow(address, retryAfter)) {
        return Error(request, http::status::too_many_requests, "rate_limited",
                     "Too many new players from this address; try again later.", retryAfter);
    }
    const std::string id = PlayerSecret::NewId();
    const std::string secret = PlayerSecret::NewSecret();
    // The store receives only the hash, so this reply is the client's one chance to learn the
    // secret.
    store.AddPlayer(id, PlayerSecret::Hash(secret));
    return Reply(request, http::status::created, {{"id", id}, {"secret", secret}, {"name", ""}});
}

HttpResponse LeaderboardApi::Rename(const HttpRequest& request) {
    const auto player = Authorized(request);
    if (!player) {
        return Error(request, http::status::unauthorized, "unauthorized",
                     "Unknown player or wrong secret.");
    }
    // With exceptions off, a syntax error yields a discarded value that is not an object, so it
    // gets the same 400 as a wrong shape.
    const json body = json::parse(request.body(), nullptr, false);
    // The order matters: body is const, and reading a missing key with [] on a const object is
    // undefined.
    if (!body.is_object() || !body.contains("name") || !body["name"].is_string()) {
        return Error(request, http::status::bad_request, "bad_json",
                     "The body must be a JSON object with a text \"name\".");
    }
    std::string message;
    const auto name = DisplayName::Check(body["name"].get<std::string>(), message);
    if (!name) {
        return Error(request, http::status::bad_request, "bad_name", message);
    }
    // Stores the trimmed name and sends it back, so the client can show what was kept rather than
    // what was typed.
    store.SetName(player->id, *name);
    return Reply(request, http::status::ok, {{"id", player->id}, {"name", *name}});
}

HttpResponse LeaderboardApi::SubmitScore(const HttpRequest& request) {
    const auto player = Authorized(request);
    if (!player) {
        return Error(request, http::status::unauthorized, "unauthorized",
                     "Unknown player or wrong secret.");
    }
    int retryAfter = 0;
    // Keyed by the proven player, so a caller without the secret cannot use up someone else's
    // allowance. It comes before the parse and the check, so submissions that are later refused
    // pass through it too.
    if (limits.scoresPerPlayer > 0.0 && !scoreLimiter.Allow(player->id, retryAfter)) {
        return Error(request, http::status::too_many_requests, "rate_limited",
                     "Too many scores from this player; try again later.", retryAfter);
    }
    const json body = json::parse(request.body(), nullptr, false);
    if (!body.is_object() || !body.contains("replay") || !body["replay"].is_string()) {
        return Error(request, http::status::bad_request, "bad_json",
                     "The body must be a JSON object with a text \"replay\".");
    }
    // The score stored below comes from the checker's result; a score field in the body is never
    // read.
    const RunCheck check = checker.Check(body["replay"].get_ref<const std::string&>());
    // Each status but Reproduced returns here. The 422 answers concern the run itself, whereas
    // Busy is a 503 with a retry time, because the same replay may pass later.
    switch (check.status) {
    case RunCheck::Status::Malformed:
        return Error(request, http::status::bad_request, "bad_replay",
                     "The replay cannot be read: " + check.message);
    case RunCheck::Status::NotReproduced:
        return Error(request, http::status::unprocessable_entity, "not_reproduced",
                     "The replay does not reproduce its claims: " + check.message);
    case RunCheck::Status::TooLong:
        return Error(request, http::status::unprocessable_entity, "too_long",
                     "The replay runs too long for its claims: " + check.message);
    case RunCheck::Status::Busy:
        return Error(request, http::status::service_unavailable, "unavailable",
                     "Every verifier is busy; try again shortly.", kRetryAfter);
    case RunCheck::Status::Reproduced:
        break;
    }
    // Read once, so the run is stored and ranked under the same day even if midnight passes in
    // between.
    const std::string day = today();
    const SubmitOutcome outcome =
        store.Submit(RunRecord{player->id, check.hash, check.score, day, check.replay});
    // Drops the cached top lists of both boards, so the next read in this process can show the new
    // run. Other outcomes leave the cache alone.
    if (outcome.kind == SubmitOutcome::Kind::Stored) {
        tops.Forget();
    }
    if (outcome.kind == SubmitOutcome::Kind::OtherPlayer) {
        return Error(request, http::status::conflict, "taken",
                     "This run was already submitted by another player.");
    }
    // Any outcome but OtherPlayer ends here with accepted true, whether or not the run was newly
    // stored. The ranks are looked up after Submit, so they can take this run into account.
    return Reply(request, http::status::ok,
                 {{"score", check.score},
                  {"accepted", true},
                  {"best", outcome.best},
                  {"rank_alltime", RankJson(store.Rank(LeaderboardStore::kAllTime, player->id))},
                  {"rank_today", RankJson(store.Rank(day, player->id))}});
}

// Maps the name in the URL to the store's key. "today" becomes the current date, so the same URL
// reads a different board after midnight; an unknown name gives nothing.
std::optional<std::string> LeaderboardApi::BoardKey(const std::string& name) const {
    if (name == "alltime") {
        return std::string(LeaderboardStore::kAllTime);
    }
    if (name == "today") {
        return today();
    }
    return std::nullopt;
}

HttpResponse LeaderboardApi::Board(const HttpRequest& request, const std::string& board,
                                   const std::string& player) {
    const auto key = BoardKey(board);
    if (!key) {
        return Error(request, http::status::not_found, "not_found",
                     "The boards are \"alltime\" and \"today\".");
    }
    const std::string_view target = request.target();
    const size_t mark = target.find('?');
    const std::string_view query =
        mark == std::string_view::npos ? std::string_view{} : target.substr(mark + 1);
    json reply = {{"board", board}, {"day", today()}};
    if (player.empty()) {
        const auto limit = Parameter(query, "limit", 1, 100, 100);
        if (!limit) {
            return Error(request, http::status::bad_request, "bad_request",
                         "limit must be a whole number from 1 to 100.");
        }
        // The date is part of today's key, so a list cached before midnight is not found under the
        // new day. The limit is part of it too, as 10 and 100 rows are different bodies.
        const std::string cacheKey = *key + "/" + std::to_string(*limit);
        if (auto body = tops.Find(cacheKey)) {
            return Cached(request, std::move(*body));
        }
        reply["rows"] = RowsJson(store.Top(*key, *limit));
        HttpResponse response = Reply(request, http::status::ok, reply);
        // Reached only when the store has answered; an exception from Top skips it, so failures
        // are never cached.
        tops.Keep(cacheKey, response.body());
        return response;
    }
    // The window around a player defaults to n of 5 and is read from the store on every request,
    // without the cache.
    const auto n = Parameter(query, "n", 0, 10, 5);
    if (!n) {
        return Error(request, http::status::bad_request, "bad_request",
                     "n must be a whole number from 0 to 10.");
    }
    if (!PlayerSecret::IsHex(player, 32)) {
        return Error(request, http::status::not_found, "not_found", "No such player.");
    }
    const BoardWindow window = store.Around(*key, player, *n);
    reply["rank"] = RankJson(window.rank);
    reply["rows"] = RowsJson(window.rows);
    return Reply(request, http::status::ok, reply);
}

HttpResponse LeaderboardApi::Replay(const HttpRequest& request, const std::string& board,
                                    const std::string& player) {
    const auto key = BoardKey(board);
    // The && guards the dereference of key. An unknown board, a malformed id and a missing run all
    // end in the same 404.
    const auto replay =
        key && PlayerSecret::IsHex(player, 32) ? store.Replay(*key, player) : std::nullopt;
    if (!replay) {
        return Error(request, http::status::not_found, "not_found",
                     "This player has no run on this board.");
    }
    return Reply(request, http::status::ok, {{"replay", *replay}});
}

HttpResponse LeaderboardApi::Health(const HttpRequest& request) {
    // The result is not looked at: if the database is out of reach, the StoreUnavailable exception
    // becomes Answer's 503, so ok is only sent once Ping has returned.
    store.Ping();
    return Reply(request, http::status::ok, {{"ok", true}});
}
