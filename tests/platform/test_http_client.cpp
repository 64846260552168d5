// The HTTP client against a real web server and a real proxy on 127.0.0.1.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <utility>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/http_client.h"
#include "support/peers.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tkv {
namespace {

struct Fetched {
    HttpResult result;
    std::string body;
    std::int64_t last_received = 0;
    std::int64_t last_total = -1;
};

Fetched fetch(HttpClient& client, const std::string& url, const HttpProxy& proxy = {}) {
    Fetched f;
    f.result = client.get(
        url, proxy,
        [&](std::string_view piece) {
            f.body += piece;
            return true;
        },
        [&](std::int64_t received, std::int64_t total) {
            f.last_received = received;
            f.last_total = total;
        });
    return f;
}

struct Served {
    test::TempDir root;
    test::HttpPeer server{root.folder()};
    HttpClient client;
};

TEST(HttpClient, FetchesWithTheProgramsRequestHeadersAndReportsProgress) {
    Served s;
    const std::string content(70000, 'c');
    s.root.write("list.tkv", content);
    const Fetched f = fetch(s.client, s.server.url("list.tkv"));
    EXPECT_EQ(f.result.status, 200);
    EXPECT_FALSE(f.result.transport_error);
    EXPECT_EQ(f.body, content);
    EXPECT_EQ(f.last_received, 70000);
    EXPECT_EQ(f.last_total, 70000);

    const std::string log = s.server.requests();
    for (const std::string& expected : std::vector<std::string>{
             "\"GET /list.tkv HTTP/1.0\"", "[\"Accept\", \"image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\"]",
          "[\"Accept-Language\", \"en\"]", "[\"User-Agent\", \"Mozilla/4.0 (compatible; MSIE 5.0; Windows 98)\"]",
          "[\"Pragma\", \"no-cache\"]", "[\"Host\", \"127.0.0.1:" + std::to_string(s.server.port()) + "\"]"})
        EXPECT_NE(log.find(expected), std::string::npos) << expected << " in " << log;
    EXPECT_EQ(log.find("Proxy-Authorization"), std::string::npos);
}

TEST(HttpClient, StatusCodesMissingLengthsAndDeadServers) {
    Served s;
    const Fetched missing = fetch(s.client, s.server.url("__status/404/x"));
    EXPECT_EQ(missing.result.status, 404);
    EXPECT_FALSE(missing.result.transport_error);

    const Fetched unsized = fetch(s.client, s.server.url("__nolength/3000"));
    EXPECT_EQ(unsized.result.status, 200);
    EXPECT_EQ(unsized.body, std::string(3000, 'y'));
    EXPECT_EQ(unsized.last_total, 0) << "no length announced";

    const Fetched dead = fetch(s.client, "http://127.0.0.1:" + std::to_string(test::free_port()) + "/x");
    EXPECT_TRUE(dead.result.transport_error);
    EXPECT_EQ(dead.result.status, 0);

    const Fetched other_scheme = fetch(s.client, "ftp://127.0.0.1/x");
    EXPECT_TRUE(other_scheme.result.transport_error) << "only http is spoken";
}

TEST(HttpClient, AServerThatStopsSendingEndsTheTransfer) {
    Served s;
    const test::ScopedEnv stall(http_stall_variable, "1");
    ASSERT_EQ(http_stall_time(), 1);
    for (const char* path : {"__silent/0/x", "__silent/3000/x"}) { // no status line; half a body
        const auto started = std::chrono::steady_clock::now();
        const Fetched f = fetch(s.client, s.server.url(path));
        const auto waited = std::chrono::steady_clock::now() - started;
        EXPECT_TRUE(f.result.transport_error) << path;
        EXPECT_FALSE(f.result.aborted) << path;
        EXPECT_LT(waited, std::chrono::seconds(10)) << path;
    }
    EXPECT_NE(s.server.requests().find("GET /__silent/3000/x"), std::string::npos);
}

TEST(HttpClient, TheStallTimeIsShortenedOnlyByAWholeNumberUpToSixtySeconds) {
    const std::pair<const char*, long> cases[] = {
        {nullptr, 60}, {"", 60}, {"5", 5}, {"60", 60}, {"61", 60}, {"0", 60}, {"-3", 60}, {"2s", 60}};
    for (const auto& [value, seconds] : cases) {
        const test::ScopedEnv stall(http_stall_variable, value);
        EXPECT_EQ(http_stall_time(), seconds) << (value ? value : "unset");
    }
}

TEST(HttpClient, AStorageFailureEndsTheTransfer) {
    Served s;
    s.root.write("big", std::string(200000, 'b'));
    const HttpResult r = s.client.get(s.server.url("big"), {}, [](std::string_view) { return false; }, {});
    EXPECT_TRUE(r.transport_error);
    EXPECT_EQ(r.error, "the body could not be stored");
}

TEST(HttpClient, AbortEndsARunningTransferAndOneAboutToStart) {
    Served s;
    std::atomic<std::int64_t> received{0};
    HttpResult r;
    std::thread worker([&] {
        r = s.client.get(s.server.url("__slow/100000"), {}, [](std::string_view) { return true; },
                         [&](std::int64_t got, std::int64_t) { received = got; });
    });
    EXPECT_TRUE(test::wait_until([&] { return received > 0; }));
    s.client.abort();
    worker.join();
    EXPECT_TRUE(r.aborted);
    EXPECT_LT(received, 100000);

    s.client.abort();
    EXPECT_TRUE(fetch(s.client, s.server.url("__slow/100000")).result.aborted);
    EXPECT_EQ(fetch(s.client, s.server.url("__status/200/x")).result.status, 200) << "the abort is used up";
}

TEST(HttpClient, GoesThroughTheProxyWithBasicAuthenticationAndNeverTheEnvironmentsProxy) {
    Served s;
    s.root.write("hello.txt", "hello");
    test::ProxyPeer proxy;
    const HttpProxy good{"127.0.0.1", std::to_string(proxy.port()), "tkv", "s3cret"};
    const Fetched through = fetch(s.client, s.server.url("hello.txt"), good);
    EXPECT_EQ(through.result.status, 200);
    EXPECT_EQ(through.body, "hello");

    HttpProxy anonymous = good;
    anonymous.user.clear();
    EXPECT_EQ(fetch(s.client, s.server.url("hello.txt"), anonymous).result.status, 407);
    HttpProxy wrong = good;
    wrong.password = "nope";
    EXPECT_NE(fetch(s.client, s.server.url("hello.txt"), wrong).result.status, 200);

    setenv("http_proxy", "http://127.0.0.1:1/", 1);
    const Fetched direct = fetch(s.client, s.server.url("hello.txt"));
    unsetenv("http_proxy");
    EXPECT_EQ(direct.result.status, 200);
}

TEST(HttpClient, TheProxyHeaderIsBasicOfUserColonPassword) {
    EXPECT_EQ(proxy_authorization_header("Aladdin", "open sesame"),
              "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(proxy_authorization_header("a", ""), "Proxy-Authorization: Basic YTo=");
}

} // namespace
} // namespace tkv
