/*
 * Walks picture numbers back and forth; restart makes the next advance return 2.
 */
#include "saver/preview_animation.h"

void PreviewAnimation::restart() {
    picture_ = 1;
    forwards_ = true;
}

int PreviewAnimation::advance() {
    if (forwards_) {
        if (++picture_ > kPictureCount) {
            // On the way forwards it turns here: 116 is followed by 115.
            picture_ = kPictureCount - 1;
            forwards_ = false;
        }
    } else if (--picture_ < 1) {
        picture_ = 2;
        forwards_ = true;
    }
    return picture_;
}
