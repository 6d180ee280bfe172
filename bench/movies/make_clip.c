/* Writes the movie benchmark's clip: 640 x 480 pictures at 25 a second, MPEG-4 part 2
   (FFmpeg's own encoder) in an AVI file. The pictures are bands of colour that drift a
   little every frame, so that decoding them costs what a real movie's pictures cost:
   motion, and detail in every block. Started as `make_clip <file> <frames>`. */
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>

#include <stdio.h>
#include <stdlib.h>

#define WIDTH 640
#define HEIGHT 480

static AVFormatContext* format;
static AVCodecContext* codec;
static AVStream* stream;
static AVPacket* packet;

static void fail(const char* what) {
    fprintf(stderr, "make_clip: %s\n", what);
    exit(1);
}

static void paint(AVFrame* frame, int index) {
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            frame->data[0][y * frame->linesize[0] + x] =
                (uint8_t)((x + 2 * index) ^ (y * 3 - index) ^ ((x * y) >> 7));
    for (int y = 0; y < HEIGHT / 2; ++y)
        for (int x = 0; x < WIDTH / 2; ++x) {
            frame->data[1][y * frame->linesize[1] + x] = (uint8_t)(128 + ((x + index) & 63) - 32);
            frame->data[2][y * frame->linesize[2] + x] = (uint8_t)(128 + ((y - index) & 63) - 32);
        }
}

/* Sends a picture (NULL: the end) and writes every packet the encoder gives back. */
static void encode(AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) fail("the encoder refuses a picture");
    for (;;) {
        const int received = avcodec_receive_packet(codec, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
        if (received < 0) fail("the encoder fails");
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) fail("cannot write a packet");
    }
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <file> <frames>\n", argv[0]);
        return 2;
    }
    const int frames = atoi(argv[2]);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder || avformat_alloc_output_context2(&format, NULL, "avi", argv[1]) < 0)
        fail("no MPEG-4 encoder or AVI muxer");
    stream = avformat_new_stream(format, NULL);
    codec = avcodec_alloc_context3(encoder);
    packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (!stream || !codec || !packet || !frame) fail("out of memory");
    codec->width = WIDTH;
    codec->height = HEIGHT;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = (AVRational){1, 25};
    codec->gop_size = 12;
    codec->bit_rate = 4000000;
    stream->time_base = codec->time_base;
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec, encoder, NULL) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, codec) < 0)
        fail("cannot open the encoder");
    if (avio_open(&format->pb, argv[1], AVIO_FLAG_WRITE) < 0) fail(argv[1]);
    if (avformat_write_header(format, NULL) < 0) fail("cannot write the header");

    frame->format = codec->pix_fmt;
    frame->width = WIDTH;
    frame->height = HEIGHT;
    if (av_frame_get_buffer(frame, 0) < 0) fail("out of memory");
    for (int i = 0; i < frames; ++i) {
        if (av_frame_make_writable(frame) < 0) fail("out of memory");
        paint(frame, i);
        frame->pts = i;
        encode(frame);
    }
    encode(NULL);
    if (av_write_trailer(format) < 0) fail("cannot finish the file");
    avio_closep(&format->pb);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    return 0;
}
