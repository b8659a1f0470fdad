// xdg-open as the desktop's handler for web and mail addresses.
#include "platform/BrowserAutomation.h"

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

BrowserFactory g_factory;

// How long navigate waits for the handler's verdict before taking silence as success.
constexpr auto kVerdictWait = std::chrono::seconds(5);

class DesktopBrowser final : public BrowserAutomation {
public:
    explicit DesktopBrowser(QString program) : program_(std::move(program)) {}

    bool navigate(const QString& url) override
    {
        const QByteArray program = QFile::encodeName(program_);
        const QByteArray address = url.toUtf8();
        char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(address.constData()), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0)
            return false;

        const auto deadline = std::chrono::steady_clock::now() + kVerdictWait;
        for (;;) {
            int status = 0;
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid)
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (done < 0 && errno != EINTR)
                return false;
            if (std::chrono::steady_clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Some handlers stay with the browser they started: leave it running and collect it when it ends.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }

    bool setVisible(bool) override
    {
        // The handler shows what it opened; nothing is left to do here.
        return true;
    }

private:
    QString program_;
};

} // namespace

std::unique_ptr<BrowserAutomation> CreateDesktopBrowser()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return nullptr;
    return std::make_unique<DesktopBrowser>(program);
}

std::unique_ptr<BrowserAutomation> CreateBrowserAutomation()
{
    return g_factory ? g_factory() : CreateDesktopBrowser();
}

void SetBrowserFactoryForTest(BrowserFactory factory)
{
    g_factory = std::move(factory);
}

} // namespace platform
