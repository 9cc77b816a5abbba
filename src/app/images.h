#pragma once
// The pictures shared by the buttons and menus of every window: one list in colour, one
// in grey, indexed alike.
#include <QIcon>
#include <QList>

#include <array>

class TImagesData
{
public:
    QList<QIcon> ImagesList;
    QList<QIcon> ImageListNB;
};

// The picture of the angle-unit buttons, for radians and for degrees.
inline constexpr std::array<int, 2> ImageAngle{39, 21};

// Made by the program block after the main window, kept for the whole run.
inline TImagesData *ImagesData = nullptr;
