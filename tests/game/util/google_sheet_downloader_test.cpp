/*
 * Checks the way from a sheet's edit address to parsed rows: the address is rewritten to its CSV
 * export, the text is downloaded, and quoted fields are protected, split and decoded. Downloads
 * run against a small HTTP server in the test process, which serves stored responses from its own
 * thread. A test stores the response first, then starts the download and waits for it, or runs
 * frames until the routine delivers. Failures are expected to leave the callback uncalled and to
 * log an error. The parsing tests need no server and work on literal text.
 */
#include "engine/core/log.h"
#include "game/util/google_sheet_downloader.h"
#include "tests/support/engine_fixture.h"

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Tovel::GoogleSheetDownloader {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

// A one-thread HTTP server on 127.0.0.1 with an ephemeral port, answering each request with the
// response stored for its path (404 otherwise) and remembering the request lines it saw.
class LocalHttpServer {
public:
    // The port is left at 0, so the system picks a free one and getsockname reads it back; tests
    // running side by side therefore don't collide. The thread starts last, when the socket is
    // already listening, so a client can connect as soon as the constructor returns.
    LocalHttpServer() {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_socket, 8) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot start the local server");
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // The order matters: the flag ends the loop in Serve, join waits until the thread has left it,
    // and only then is the socket closed. Closing it first would leave the thread polling a
    // descriptor that is no longer its own.
    ~LocalHttpServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }

    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
    }
    // May be called while the server thread is running, hence the lock. The path is the key
    // exactly as requested, query included, and a second call for the same path replaces the
    // response.
    void Respond(const std::string& path, std::string response) {
        const std::lock_guard lock(m_mutex);
        m_responses[path] = std::move(response);
    }
    // Returns a copy made under the lock, so the caller can compare it while the server goes on
    // recording.
    std::vector<std::string> Requests() const {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // Content-Length counts the bytes of the body, and Connection: close matches the server, which
    // hangs up after one answer.
    static std::string Ok(std::string_view body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + std::string(body);
    }

private:
    // Handles one client at a time until the destructor sets the flag.
    void Serve() {
        while (!m_stop) {
            pollfd waiting{m_socket, POLLIN, 0};
            // A bare accept could block forever and never see m_stop. Waiting at most 20 ms brings
            // the loop back to the flag, and both a timeout (0) and an error (-1) simply try
            // again.
            if (::poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client >= 0) {
                Answer(client);
                ::close(client);
            }
        }
    }

    // Reads one request, records its first line and sends the response for its path. MSG_NOSIGNAL
    // makes a client that has already hung up a failed send instead of a signal that would end the
    // test process.
    void Answer(int client) {
        std::string request;
        char buffer[4096];
        // A request may arrive in several pieces, so reading goes on until the blank line that
        // ends the headers. A body is not waited for; the form the downloader posts is empty.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            // 0 means the client closed the connection and a negative value is an error. Either
            // way there is no complete request to answer.
            if (n <= 0) {
                return;
            }
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        // The path lies between the first and the last space: in "POST /d HTTP/1.1" these are at 4
        // and 7, which gives two characters from index 5, "/d".
        const std::size_t pathStart = line.find(' ') + 1;
        const std::string path = line.substr(pathStart, line.rfind(' ') - pathStart);
        std::string response = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n"
                               "Connection: close\r\n\r\nnot found";
        {
            // The lock covers the shared containers only. The response is copied out, so sending
            // to a slow client doesn't hold up Respond or Requests.
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(line);
            if (const auto found = m_responses.find(path); found != m_responses.end()) {
                response = found->second;
            }
        }
        ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
    }

    int m_socket = -1;
    int m_port = 0;
    // Written by the test's thread and read by the server's, so it has to be atomic.
    std::atomic<bool> m_stop = false;
    // Guards m_responses and m_requests, which both threads use. It is mutable because Requests is
    // const and must still lock.
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_responses;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// Records what a download delivers. The count tells a callback that never ran from one that
// delivered empty text, and shows a second delivery. The callback keeps a pointer to this object,
// so the object must outlive the download.
struct Received {
    int calls = 0;
    std::string text;
    std::function<void(const std::string&)> Callback() {
        return [this](const std::string& t) {
            ++calls;
            text = t;
        };
    }
};

// "edit#" is replaced by "export?format=csv&", which turns the gid fragment into a query
// parameter. An address without that part comes back unchanged.
TEST(GoogleSheetDownloader, ExportAddress) {
    EXPECT_EQ(ToCsvExportAddress("https://docs.example.com/spreadsheets/d/KEY/edit#gid=12"),
              "https://docs.example.com/spreadsheets/d/KEY/export?format=csv&gid=12");
    EXPECT_EQ(ToCsvExportAddress("https://example.com/sheet.csv"), "https://example.com/sheet.csv");
}

TEST(GoogleSheetDownloader, DownloadsTheExportWithAnEmptyForm) {
    LocalHttpServer server;
    const std::string csv = "id,name\n1,\"Rose, red\"\n";
    server.Respond("/d/KEY/export?format=csv&gid=0", LocalHttpServer::Ok(csv));

    // The constructor starts the download and the rewritten address can be read straight away; the
    // result is read only after Wait.
    CsvDownload download(server.Url("/d/KEY/edit#gid=0"));
    EXPECT_EQ(download.Address(), server.Url("/d/KEY/export?format=csv&gid=0"));
    download.Wait();
    ASSERT_TRUE(download.IsDone());
    EXPECT_TRUE(download.Succeeded()) << download.Error();
    EXPECT_EQ(download.Text(), csv);
    // Checked before the second download below, which would add another line. The request is a
    // POST, and the former fragment is now part of the path sent.
    EXPECT_EQ(server.Requests(),
              std::vector<std::string>{"POST /d/KEY/export?format=csv&gid=0 HTTP/1.1"});

    LogCapture log;
    Received received;
    // Blocks until the download is over, so the callback has already run when the next line checks
    // it.
    DownloadCSV(server.Url("/d/KEY/edit#gid=0"), received.Callback());
    EXPECT_EQ(received.calls, 1);
    EXPECT_EQ(received.text, csv);
    // The header line is not among the rows, and the comma inside the quotes has not split the
    // name.
    EXPECT_EQ(ParseCSV(received.text), (Rows{{"1", "Rose, red"}}));
    EXPECT_TRUE(log.Entries().empty());
}

class DownloadRoutineTest : public Testing::EngineFixture {};

// The routine runs frames while the worker downloads, then delivers on the main thread.
TEST_F(DownloadRoutineTest, RoutineDeliversTheTextOnceTheDownloadIsDone) {
    LocalHttpServer server;
    server.Respond("/d/KEY/export?format=csv&gid=3", LocalHttpServer::Ok("a,b\n1,2\n"));
    Engine::GameObject& owner = GetEngine().CreateGameObject("Sheets");
    // Routines are started from a component, so an empty one serves as the owner.
    struct Owner final : Engine::Component {};
    Owner& component = owner.AddComponent<Owner>();
    Received received;
    component.StartRoutine(
        DownloadCSVRoutine(server.Url("/d/KEY/edit#gid=3"), received.Callback()));
    // Ends as soon as the text arrives, or after 600 frames of 5 ms, about three seconds, so a
    // download that never finishes fails the test instead of hanging it. The pause gives the
    // worker and server threads time between frames.
    for (int frame = 0; frame < 600 && received.calls == 0; ++frame) {
        Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(received.calls, 1);
    EXPECT_EQ(received.text, "a,b\n1,2\n");
    EXPECT_EQ(GetEngine().GetRunningRoutineCount(), 0u);
}

// Nothing is stored for this path, so the server answers 404. The body "not found" must not reach
// the callback as if it were the sheet.
TEST(GoogleSheetDownloader, HttpErrorStatusIsAFailure) {
    LocalHttpServer server;
    LogCapture log;
    Received received;
    DownloadCSV(server.Url("/missing/edit#gid=0"), received.Callback());
    EXPECT_EQ(received.calls, 0);
    EXPECT_TRUE(log.Contains("Error downloading: HTTP error 404", LogLevel::Error));
}

TEST(GoogleSheetDownloader, OnlyWebAddressesAreRequested) {
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://h/", "no scheme"}) {
        SCOPED_TRACE(url);
        CsvDownload download(url);
        // There is no Wait before this line: a refused address is already done when the
        // constructor returns.
        EXPECT_TRUE(download.IsDone()) << "refused before any request";
        EXPECT_FALSE(download.Succeeded());

        LogCapture log;
        Received received;
        DownloadCSV(url, received.Callback());
        EXPECT_EQ(received.calls, 0);
        EXPECT_TRUE(log.Contains("Error downloading: only http and https", LogLevel::Error));
    }
}

TEST(GoogleSheetDownloader, RedirectToAnotherSchemeIsNotFollowed) {
    LocalHttpServer server;
    // The key ends in "&" because the address below has nothing after its "#".
    server.Respond("/r/export?format=csv&",
                   "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n"
                   "Content-Length: 0\r\nConnection: close\r\n\r\n");
    CsvDownload download(server.Url("/r/edit#"));
    download.Wait();
    EXPECT_FALSE(download.Succeeded());
    EXPECT_TRUE(download.Text().empty());
    // The error has to name the refused scheme, which shows that the download got as far as the
    // redirect and stopped there.
    EXPECT_NE(download.Error().find("file"), std::string::npos) << download.Error();
}

TEST(GoogleSheetDownloader, RefusedConnectionIsAFailure) {
    std::string url;
    {
        // The server lives only inside this block. Its port was valid when the address was built
        // and has no listener afterwards, so the connection is refused.
        const LocalHttpServer closed;
        url = closed.Url("/gone/edit#");
    }
    CsvDownload download(url);
    download.Wait();
    EXPECT_FALSE(download.Succeeded());
    EXPECT_FALSE(download.Error().empty());
}

// Inside quotes a comma becomes <c>, a line break becomes <br> and a doubled quote becomes a
// single one, so that the text can then be split at plain commas and line breaks. A pair such as
// \r\n or \n\r counts as one break.
TEST(GoogleSheetDownloader, CleaningProtectsQuotedCommasAndLineBreaks) {
    EXPECT_EQ(CleanReturnInCsvTexts("a,\"b,c\",\"d\r\ne\"\n\"say \"\"hi\"\"\""),
              "a,\"b<c>c\",\"d<br>e\"\n\"say 'hi'\"");
    EXPECT_EQ(CleanReturnInCsvTexts("x\n\ry\r\nz"), "x\n\ry\r\nz") << "outside quotes untouched";
    EXPECT_EQ(CleanReturnInCsvTexts("\"1\n\r2\r3\""), "\"1<br>2<br>3\"");
}

// The reverse step for one field: <c> and <br> turn back into a comma and a newline, while double
// quotes and backslashes are dropped wherever they stand.
TEST(GoogleSheetDownloader, DecodingRestoresTheText) {
    EXPECT_EQ(DecodeSpecialCharsFromCSV("\"\"a<c> b<br>c\\d\""), "a, b\ncd");
    EXPECT_EQ(DecodeSpecialCharsFromCSV("\"\""), "");
    EXPECT_EQ(DecodeSpecialCharsFromCSV("plain"), "plain");
}

TEST(GoogleSheetDownloader, ParseCsv) {
    struct Case {
        const char* name;
        std::string text;
        Rows expected;
    };
    // The first line is a header: it is not returned, but its field count limits the rows, so
    // "1,2,3,4" under "a,b" keeps two fields. Shorter rows are not filled up. An empty line
    // between rows gives a row with one empty field, whereas the break that ends the text gives
    // none.
    const Case cases[] = {
        {"quoted comma stays in its field", "a,b\n1,\"x, y\"", {{"1", "x, y"}}},
        {"quoted line break", "a,b\r\n\"two\r\nlines\",2", {{"two\nlines", "2"}}},
        {"doubled quotes", "a\n\"say \"\"hi\"\"\"", {{"say 'hi'"}}},
        {"extra fields dropped", "a,b\n1,2,3,4", {{"1", "2"}}},
        {"short rows kept short", "a,b,c\n1", {{"1"}}},
        {"every line break kind", "h\n1\r2\r\n3\n\r4", {{"1"}, {"2"}, {"3"}, {"4"}}},
        {"backslashes removed", "h\nC:\\dir", {{"C:dir"}}},
        {"inner empty line is a row", "h\n1\n\n2", {{"1"}, {""}, {"2"}}},
        {"final line break adds no row", "h\n1\n", {{"1"}}},
        {"header only", "a,b,c", {}},
        {"header and line break only", "a,b\n", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseCSV(c.text), c.expected) << c.name;
    }
}

// The quote before "open" is never closed, so the commas and the line break after it count as
// quoted. What would have been two rows becomes one row with a single field.
TEST(GoogleSheetDownloader, UnbalancedQuotesDoNotCrash) {
    const Rows rows = ParseCSV("a,b\n\"open,1\n2,3");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"open,1\n2,3"})) << "the rest is one field";
}

} // namespace
} // namespace Tovel::GoogleSheetDownloader
