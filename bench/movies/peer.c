/* The peer of engine.c: the same clip decoded with libavcodec and each picture converted
   with libswscale into a 640 x 480 frame of the display's format (32-bit BGRX, 16-bit
   RGB565), as a program would play a movie with FFmpeg directly. */
#include "bench_hosted.h"

#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>

#include <libgen.h>

#define WIDTH 640
#define HEIGHT 480

static void fail(const char* what) {
    fprintf(stderr, "peer: %s\n", what);
    exit(1);
}

/* Shared by openClip, nextPicture and closeClip. The draining flag is set once the end of the file
   has been signalled to the decoder. */
struct Player {
    AVFormatContext* input;
    AVCodecContext* codec;
    AVPacket* packet;
    AVFrame* frame;
    int stream;
    int draining;
};

static void openClip(struct Player* player, const char* path) {
    const AVCodec* decoder = NULL;
    /* Zeroing first leaves draining at 0 and the pointers null before anything is opened. */
    memset(player, 0, sizeof *player);
    if (avformat_open_input(&player->input, path, NULL, NULL) < 0 ||
        avformat_find_stream_info(player->input, NULL) < 0)
        fail(path);
    /* Besides the stream index, the call gives back the decoder to open. */
    player->stream = av_find_best_stream(player->input, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (player->stream < 0) fail("no pictures");
    player->codec = avcodec_alloc_context3(decoder);
    player->packet = av_packet_alloc();
    player->frame = av_frame_alloc();
    if (!player->codec || !player->packet || !player->frame ||
        avcodec_parameters_to_context(player->codec,
                                      player->input->streams[player->stream]->codecpar) < 0 ||
        avcodec_open2(player->codec, decoder, NULL) < 0)
        fail("cannot open the decoder");
}

static void closeClip(struct Player* player) {
    av_frame_free(&player->frame);
    av_packet_free(&player->packet);
    avcodec_free_context(&player->codec);
    avformat_close_input(&player->input);
}

/* The next picture into player->frame; 0 at the end. */
static int nextPicture(struct Player* player) {
    /* Each pass takes a decoded picture if one is ready. On EAGAIN it feeds the next packet; at
       the end of the file it sends NULL once to flush the decoder. Packets of other streams are
       discarded, and each packet is unreferenced after sending. */
    for (;;) {
        const int received = avcodec_receive_frame(player->codec, player->frame);
        if (received == 0) return 1;
        /* Once draining, an EAGAIN or EOF means no pictures remain; any other error also ends
           playback. */
        if (received != AVERROR(EAGAIN) || player->draining) return 0;
        if (av_read_frame(player->input, player->packet) < 0) {
            avcodec_send_packet(player->codec, NULL);
            player->draining = 1;
            continue;
        }
        if (player->packet->stream_index == player->stream)
            avcodec_send_packet(player->codec, player->packet);
        av_packet_unref(player->packet);
    }
}

static void measure(const char* path, const char* row, enum AVPixelFormat format, int bytes) {
    struct Player player;
    struct SwsContext* converter = NULL;
    const int limit = benchCount(1000000);
    /* One plane, with rows 640 × 4 = 2560 bytes at 32 bits or 1280 at 16. */
    int frames = 0, pitch = WIDTH * bytes;
    uint8_t* pixels = malloc((size_t)pitch * HEIGHT);
    if (!pixels) fail("out of memory");
    openClip(&player, path);
    /* Opening the clip stays outside the timing, so only decoding and conversion are measured. */
    const double start = benchNow();
    while (frames < limit && nextPicture(&player)) {
        AVFrame* frame = player.frame;
        /* The first call makes the converter from NULL; later calls reuse it while the picture's
           size and format stay the same. */
        converter = sws_getCachedContext(converter, frame->width, frame->height, frame->format,
                                         WIDTH, HEIGHT, format, SWS_BILINEAR, NULL, NULL, NULL);
        if (!converter) fail("no converter");
        sws_scale(converter, (const uint8_t* const*)frame->data, frame->linesize, 0, frame->height,
                  &pixels, &pitch);
        ++frames;
    }
    benchRow(row, frames, benchNow() - start);
    sws_freeContext(converter);
    closeClip(&player);
    free(pixels);
}

int main(int argc, char** argv) {
    char path[4096];
    benchStart(argc, argv);
    snprintf(path, sizeof path, "%s/clip.avi", dirname(argv[0]));
    /* The row names match the engine side's, so the two results line up. */
    measure(path, "DrawMovie 640x480 @32", AV_PIX_FMT_BGR0, 4);
    measure(path, "DrawMovie 640x480 @16", AV_PIX_FMT_RGB565LE, 2);
    benchEnd();
    return 0;
}
