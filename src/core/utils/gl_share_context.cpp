#include "core/utils/gl_share_context.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

// The setter of the application's global share context, the one the application itself uses.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace kelu {

void makeGlShareContext() {
    if (QOpenGLContext::globalShareContext()) return;
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

}  // namespace kelu
