/*
 * Starts without a view; setTitlebarView() supplies one later.
 */
#include "app/QXTitlebarViewController.h"

QXTitlebarViewController::QXTitlebarViewController(QObject *parent) : QObject(parent) {}
