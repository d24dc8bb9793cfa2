/*
 * Fetches a sheet's CSV export with libcurl on a worker thread, and separately parses CSV text
 * into rows of decoded cells. A CsvDownload starts its worker on construction; the worker fills in
 * the text or the error and then sets the done flag, after which the results may be read.
 * DownloadCSV blocks until then, while DownloadCSVRoutine waits in a coroutine, and both pass the
 * raw text to a callback on success. Parsing hides delimiters inside quotes behind placeholders,
 * splits lines and fields, then restores them in each cell.
 */
#include "game/util/google_sheet_downloader.h"

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"

#include <cassert>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <string>

namespace Tovel::GoogleSheetDownloader {

namespace {

constexpr long ConnectTimeoutSeconds = 15;
// Covers the whole transfer, connecting and redirects included.
constexpr long TotalTimeoutSeconds = 60;
constexpr long MaxRedirects = 5;
// A sheet is a few kilobytes; a server sending more than this is not sending a sheet.
constexpr std::size_t MaxResponseBytes = 32u * 1024u * 1024u;

// Works in one pass from left to right and does not search the inserted text again. The searched
// text must not be empty, since an empty match would never advance.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, start)) {
        result.append(text.substr(start, found - start));
        result.append(to);
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

// Length of the line break starting at i: CR LF and LF CR are one break, as are LF and CR
// alone; 0 when there is none.
std::size_t LineBreakLength(std::string_view text, std::size_t i) {
    // The index must lie inside the text.
    const char c = text[i];
    if (c != '\r' && c != '\n') {
        return 0;
    }
    const char other = c == '\r' ? '\n' : '\r';
    return i + 1 < text.size() && text[i + 1] == other ? 2 : 1;
}

// The lines are views into the text, which must outlive them. Blank lines in the middle are kept,
// and an empty text gives one empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t n = LineBreakLength(text, i); n > 0) {
            lines.push_back(text.substr(start, i - start));
            i += n;
            start = i;
        } else {
            ++i;
        }
    }
    // A break that ends the text closes the last line rather than opening an empty one.
    if (start < text.size() || lines.empty()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Splits at the commas followed by an even number of double quotes in the rest of the line,
// that is the commas outside double-quoted parts.
std::vector<std::string_view> SplitFields(std::string_view line) {
    // In "a,b",c the first comma has one quote after it and stays in the field, while the second
    // has none and splits. The fields keep their quotes.
    std::size_t quotesAfter = 0;
    for (const char c : line) {
        quotesAfter += c == '"' ? 1 : 0;
    }
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never grows past the limit.
    if (body->size() + bytes > MaxResponseBytes) {
        return 0; // makes the transfer fail with a write error
    }
    body->append(data, bytes);
    return bytes;
}

// A result other than 0 makes libcurl abort the transfer.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

} // namespace

std::string ToCsvExportAddress(std::string_view url) {
    // An address ending in /edit#gid=0 ends in /export?format=csv&gid=0 instead; one without
    // /edit# is left unchanged.
    return ReplaceAll(url, "/edit#", "/export?format=csv&");
}

std::string CleanReturnInCsvTexts(std::string_view text) {
    // Doubled quotes are escaped quotes, not delimiters, so they are replaced first; otherwise
    // they would upset the inQuotes toggling below.
    const std::string unquoted = ReplaceAll(text, "\"\"", "'");
    std::string result;
    result.reserve(unquoted.size());
    bool inQuotes = false;
    for (std::size_t i = 0; i < unquoted.size(); ++i) {
        const char c = unquoted[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (inQuotes && c == ',') {
            // The quoted cell "a,b" becomes "a<c>b", so later splitting sees no comma inside it.
            result += "<c>";
            continue;
        } else if (const std::size_t n = inQuotes ? LineBreakLength(unquoted, i) : 0; n > 0) {
            result += "<br>";
            // The loop adds one itself, so a two-character break is passed over whole and gives a
            // single <br>.
            i += n - 1;
            continue;
        }
        result += c;
    }
    return result;
}

std::string DecodeSpecialCharsFromCSV(std::string_view value) {
    const std::size_t first = value.find_first_not_of('"');
    // Strips every quote at both ends; a value made only of quotes becomes empty.
    value = first == std::string_view::npos
                ? std::string_view()
                : value.substr(first, value.find_last_not_of('"') - first + 1);
    const std::string withoutBackslashes = ReplaceAll(value, "\\", "");
    return ReplaceAll(ReplaceAll(withoutBackslashes, "<br>", "\n"), "<c>", ",");
}

Rows ParseCSV(std::string_view text) {
    // The lines and fields below are views into this string, so it has to live until the cells are
    // decoded.
    const std::string cleaned = CleanReturnInCsvTexts(text);
    const std::vector<std::string_view> lines = SplitLines(cleaned);
    Rows rows;
    if (lines.size() < 2) {
        return rows;
    }
    // The header line only sets the number of columns and is not returned. Longer rows are cut to
    // that number, and shorter ones stay short.
    const std::size_t columns = SplitFields(lines[0]).size();
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string_view> fields = SplitFields(lines[l]);
        std::vector<std::string>& row = rows.emplace_back();
        for (std::size_t f = 0; f < fields.size() && f < columns; ++f) {
            row.push_back(DecodeSpecialCharsFromCSV(fields[f]));
        }
    }
    return rows;
}

CsvDownload::CsvDownload(std::string_view url) : m_address(ToCsvExportAddress(url)) {
    if (!Engine::IsWebAddress(m_address)) {
        m_error = "only http and https addresses are downloaded";
        // No worker is started here, so the download counts as done and failed at once, and Wait
        // returns immediately.
        m_done.store(true, std::memory_order_release);
        return;
    }
    // Global set-up is not safe to race with other threads' first use, so it runs here, once,
    // before any worker.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Started last, because the worker uses this object's members; the object must stay in place
    // until the worker is joined.
    m_worker = std::thread([this] { Run(); });
}

CsvDownload::~CsvDownload() {
    // Set before joining, so a running transfer is aborted at the next progress call instead of
    // holding up the destructor until it ends.
    m_cancel.store(true);
    Wait();
}

void CsvDownload::Wait() {
    // A joined thread is no longer joinable, so the destructor can call this again after an
    // explicit Wait.
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool CsvDownload::Succeeded() const {
    // The worker writes the results without a lock, so they may be read only once the flag is set.
    assert(IsDone());
    return m_succeeded;
}

const std::string& CsvDownload::Text() const {
    assert(IsDone());
    return m_text;
}

const std::string& CsvDownload::Error() const {
    assert(IsDone());
    return m_error;
}

void CsvDownload::Deliver(const std::function<void(const std::string&)>& callback) const {
    if (Succeeded()) {
        callback(m_text);
    } else {
        // A failure is only logged; the callback is not called.
        Engine::Log::Error("Error downloading: " + m_error);
    }
}

void CsvDownload::Run() {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        m_error = "the network library could not start";
        m_done.store(true, std::memory_order_release);
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, m_address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets are limited as well, so a server cannot lead the transfer to another
    // protocol.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects);
    // The export is asked for with an empty form.
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    // Keeps libcurl from using signals for timeouts, which do not mix with worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, TotalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &m_text);
    // Progress calls are off by default, and without them CheckCancel would never run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_cancel);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    // Read before the cleanup, which frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    if (result != CURLE_OK) {
        // The buffer holds the more detailed message but may be left empty, so the general text
        // for the code stands in.
        m_error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
    } else if (status >= 400) {
        m_error = "HTTP error " + std::to_string(status);
    } else {
        m_succeeded = true;
    }
    if (!m_succeeded) {
        // Drops a partial body or an error page, so a failed download has no text.
        m_text.clear();
    }
    // Stored last with release order, so a thread that sees the flag through an acquire load also
    // sees the results written before it.
    m_done.store(true, std::memory_order_release);
}

void DownloadCSV(std::string_view url, const std::function<void(const std::string&)>& callback) {
    CsvDownload download(url);
    // Blocks the calling thread for the whole transfer; the callback then runs on that same
    // thread.
    download.Wait();
    download.Deliver(callback);
}

Engine::Routine DownloadCSVRoutine(std::string url,
                                   std::function<void(const std::string&)> callback) {
    // The coroutine frame owns the download, so destroying the frame during the wait cancels the
    // transfer and joins its worker.
    const auto download = std::make_unique<CsvDownload>(url);
    const CsvDownload* pending = download.get();
    co_await Engine::WaitUntil{[pending] {
        return pending->IsDone();
    }};
    download->Deliver(callback);
}

} // namespace Tovel::GoogleSheetDownloader
