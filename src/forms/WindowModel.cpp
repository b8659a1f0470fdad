// Loaded-window count and end-of-program check.
#include "forms/WindowModel.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <set>

namespace forms {
namespace {
std::set<Form*> g_loaded;
std::function<void()> g_endHandler;
bool g_checkPending = false;

// Nested loops (message boxes, modal windows) belong to a handler that has not returned yet.
constexpr int kNestedRetryMs = 50;
} // namespace

void WindowModel::FormLoaded(Form* form)
{
    g_loaded.insert(form);
}

void WindowModel::FormUnloaded(Form* form)
{
    g_loaded.erase(form);
}

int WindowModel::LoadedCount()
{
    return static_cast<int>(g_loaded.size());
}

void WindowModel::SetEndHandler(std::function<void()> handler)
{
    g_endHandler = std::move(handler);
}

void WindowModel::ScheduleEndCheck()
{
    if (g_checkPending)
        return;
    g_checkPending = true;
    QTimer::singleShot(0, [] {
        g_checkPending = false;
        CheckEnd();
    });
}

void WindowModel::CheckEnd()
{
    if (!g_loaded.empty())
        return;
    if (QThread::currentThread()->loopLevel() > 1) {
        g_checkPending = true;
        QTimer::singleShot(kNestedRetryMs, [] {
            g_checkPending = false;
            CheckEnd();
        });
        return;
    }
    if (g_endHandler)
        g_endHandler();
    else
        QCoreApplication::exit(0);
}

} // namespace forms
