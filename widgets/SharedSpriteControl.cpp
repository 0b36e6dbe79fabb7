/*
 * Passes the borrowed strip on to SpriteControlBase and adds nothing else.
 */
#include "widgets/SharedSpriteControl.h"

SharedSpriteControl::SharedSpriteControl (const SpriteImage* sprite)
    : SpriteControlBase (sprite)
{
}
