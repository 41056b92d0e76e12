#pragma once

class QWidget;

// Under X11: a held key presses a button once, and the window destroyed by
// another client is closed as if the user had asked to. Elsewhere nothing.
void AdaptToX11(QWidget& window);
