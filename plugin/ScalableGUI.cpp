/*
 * Defines the scalable base's destructor, which adds no cleanup.
 */
#include "plugin/ScalableGUI.h"

ScalableGUI::~ScalableGUI() = default;
