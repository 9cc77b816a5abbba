#pragma once
// The frames of a video file, decoded one at a time into a 32-bit RGB picture. Opening
// reads the stream's size, frame rate, duration and frame count; frames are then read in
// sequence, or reached by a seek to a time or to a frame index. A stream tagged with a display
// rotation (as phones record) gives its frames turned upright, and its size as shown.
#include <QImage>
#include <QString>

#include <memory>

class VideoFrameReader
{
public:
    VideoFrameReader();
    ~VideoFrameReader();
    VideoFrameReader(const VideoFrameReader &) = delete;
    VideoFrameReader &operator=(const VideoFrameReader &) = delete;

    QString FileName; // set before activation

    // True opens FileName: a file with no decodable video stream or no usable frame rate
    // raises EMesuriel and leaves the reader closed. False closes it.
    void setActive(bool actif);
    bool Active() const;

    int Largeur() const;
    int Hauteur() const;
    double FrameRate() const; // frames per second
    // The container's frame count, else round(duration x rate).
    int NombreImages() const;
    // The index of the frame held by Image() (-1 before the first one).
    int IndexImage() const;

    // The frame after the one the decoder stands on; false at the end of the stream
    // (the decoder is drained first, so no frame is lost), the picture then kept.
    bool NextFrame();
    // Seeks to a time in microseconds and decodes the frame shown at that time; false
    // below 0, beyond the end of the stream or when nothing is decoded there, the picture
    // then kept.
    bool setTimeStamp(qint64 microsecondes);
    // Whether frame n comes next out of the decoder (the held frame's successor).
    bool Suit(int n) const;
    // Frame n: decoded in sequence when it follows the frame held, by a seek otherwise.
    bool LitImage(int n);

    // Quarter turns clockwise given to the coded frames by the stream's display rotation.
    int QuartsDeTour() const;

    // The last decoded frame (Format_RGB32).
    const QImage &Image() const;

private:
    struct Prive;
    std::unique_ptr<Prive> d_;
};
