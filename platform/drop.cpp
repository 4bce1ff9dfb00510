// Files dropped on a window from the desktop, as WM_DROPFILES.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <cstring>

#include "platform/internal.h"

namespace platform {

struct DropObject {
    std::vector<std::string> files;
};

namespace {

// The local files a drag carries; a drag of anything else is not offered.
std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toLocal8Bit().toStdString());
    return files;
}

}  // namespace

void dragAcceptFiles(HWND hwnd, bool accept) {
    if (isWindow(hwnd)) hwnd->client->setAcceptDrops(accept);
}

int dragQueryFile(HDROP drop, int index, char* buffer, int size) {
    if (!drop) return 0;
    if (index < 0) return static_cast<int>(drop->files.size());
    if (static_cast<size_t>(index) >= drop->files.size()) return 0;
    const std::string& name = drop->files[static_cast<size_t>(index)];
    if (buffer && size > 0) {
        const size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, name.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(name.size());
}

void ClientWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (!localFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void ClientWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (!localFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void ClientWidget::dropEvent(QDropEvent* e) {
    DropObject drop{localFiles(e->mimeData())};
    if (drop.files.empty()) return;
    e->acceptProposedAction();
    const QPoint p = e->position().toPoint();
    dispatchFromQt(window, WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), makeLParam(p.x(), p.y()), false);
}

void simulateFileDrop(HWND hwnd, int x, int y, const char* const* files, int count) {
    if (!isWindow(hwnd)) return;
    QMimeData data;
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i) urls << QUrl::fromLocalFile(QString::fromLocal8Bit(files[i]));
    data.setUrls(urls);
    // Delivered as the host delivers a drag: to the window under the
    // pointer, and by Qt from there to the nearest widget that takes drops.
    const QPointF at(x, y);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(hwnd->client, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(hwnd->client, &drop);
}

}  // namespace platform
