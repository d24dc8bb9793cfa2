#pragma once

#include "engine/core/routine.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Tovel::GoogleSheetDownloader {

using Rows = std::vector<std::vector<std::string>>;

// A shared spreadsheet's edit address turned into its CSV export address: every "/edit#"
// becomes "/export?format=csv&".
std::string ToCsvExportAddress(std::string_view url);

// Makes lines and fields split correctly: a doubled double quote becomes an apostrophe, then,
// inside double-quoted parts only, line breaks become "<br>" and commas "<c>".
std::string CleanReturnInCsvTexts(std::string_view text);

// One field back to its text: double quotes trimmed from both ends, backslashes removed, "<br>"
// turned back into a line feed and "<c>" into a comma.
std::string DecodeSpecialCharsFromCSV(std::string_view value);

// The rows after the header line, each with at most as many decoded fields as the header has;
// empty with fewer than two lines. Lines end with CR LF, LF CR, LF or CR; commas inside double
// quotes do not split fields.
Rows ParseCSV(std::string_view text);

// One download of a sheet's CSV text (given its edit address), run on a worker thread so that
// frames never wait for the network. The timed routine that downloads for the game polls
// IsDone() once a frame and then calls Deliver(); DownloadCSV() below does the same, blocking.
// Only http and https addresses are requested, redirects included; an HTTP error status is a
// failure.
class CsvDownload {
public:
    explicit CsvDownload(std::string_view url);
    // Cancels a request still running and waits for its worker.
    ~CsvDownload();
    CsvDownload(const CsvDownload&) = delete;
    CsvDownload& operator=(const CsvDownload&) = delete;

    // The address actually requested.
    const std::string& Address() const { return m_address; }
    bool IsDone() const { return m_done.load(std::memory_order_acquire); }
    void Wait();

    // Valid once done.
    bool Succeeded() const;
    const std::string& Text() const;
    const std::string& Error() const;

    // Once done: the text to the callback on success, else "Error downloading: " and the reason
    // logged.
    void Deliver(const std::function<void(const std::string&)>& callback) const;

private:
    void Run();

    std::string m_address;
    std::string m_text;
    std::string m_error;
    bool m_succeeded = false;
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_cancel = false;
    std::thread m_worker;
};

// The timed routine: starts the download, waits a frame at a time until it is done, then
// delivers it. Start it on the component that wants the text.
Engine::Routine DownloadCSVRoutine(std::string url,
                                   std::function<void(const std::string&)> callback);

// Downloads the sheet's CSV text and delivers it (see CsvDownload::Deliver), blocking until done.
void DownloadCSV(std::string_view url, const std::function<void(const std::string&)>& callback);

} // namespace Tovel::GoogleSheetDownloader
