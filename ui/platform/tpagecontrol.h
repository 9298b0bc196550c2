#pragma once

#include <QTabWidget>

// Tab pages whose tabs all have one fixed width.
class TPageControl : public QTabWidget {
    Q_OBJECT
    Q_PROPERTY(int tabWidth READ tabWidth WRITE setTabWidth)

public:
    explicit TPageControl(QWidget *parent = nullptr);

    int tabWidth() const;
    void setTabWidth(int width);
};
