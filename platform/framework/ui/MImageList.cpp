/*
 * Creates the small image list on first request and hands every caller the same pointer, which
 * callers must not delete.
 */
#include "platform/framework/ui/MImageList.h"

#include "platform/mfc/drawing/CImageList.h"

namespace {

constexpr int kSmallImage = 16;

} // namespace

CImageList* MImageList::GetList(int which) {
    if (which != Small)
        return nullptr;
    static CImageList* small = [] {
        auto* list = new CImageList;
        // Starts with no images and grows by 16 at a time.
        list->Create(kSmallImage, kSmallImage, ILC_COLOR32 | ILC_MASK, 0, 16);
        return list;
    }();
    return small;
}
