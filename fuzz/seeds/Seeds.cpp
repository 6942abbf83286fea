// dru_fuzz_seeds DIR: writes the seed corpus of every fuzz target into
// DIR/<target>/, each input made by the project's own writer of that kind.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Function/Function_DS_Builtins.h"
#include "VU_Raveru/Files/Function/Function_Json.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/IO/File_SaveGame.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/IO/IniFile.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "VU_Raveru/Files/Support/Base64.h"
#include "VU_Raveru/Files/Support/HighScore.h"
#include "VU_Raveru/Files/Support/Support_Png.h"
#include "VU_Raveru/Files/Support/Support_Stream.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "fuzz/FuzzSupport.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/DemoGame.h"
#include "tools/datafile/ObjectRoomChunks.h"
#include "tools/datafile/SpriteChunks.h"
#include "tools/gamedata/GameData.h"
#include "tools/imagewrite/ImageWrite.h"

void Game_Install();

namespace {

typedef std::vector<uint8_t> Bytes;
std::string s_root;

void Put(const char* target, const char* name, const void* data, size_t size) {
  const std::string dir = s_root + "/" + target;
  mkdir(dir.c_str(), 0755);
  FILE* f = fopen((dir + "/" + name).c_str(), "wb");
  if (f == nullptr) {
    perror(dir.c_str());
    exit(1);
  }
  if (size > 0) fwrite(data, 1, size, f);
  fclose(f);
}
void Put(const char* target, const char* name, const Bytes& bytes) { Put(target, name, bytes.data(), bytes.size()); }
void Put(const char* target, const char* name, const std::string& text) { Put(target, name, text.data(), text.size()); }
Bytes SaveFile(const char* name) {
  int32_t size = 0;
  char* data = LoadSave_ReadSaveFile(name, &size);
  if (data == nullptr) {
    fprintf(stderr, "dru_fuzz_seeds: %s was not written\n", name);
    exit(1);
  }
  Bytes bytes(data, data + size);
  MemoryManager::Free(data);
  return bytes;
}
Bytes Used(const IBuffer& b) { return Bytes(b.m_pData, b.m_pData + b.m_UsedSize); }

// A game whose first room has a layer of every type: backgrounds,
// instances, assets of every kind, a run-length coded tilemap and effects.
Bytes LayeredGame() {
  datafile::DataFileWriter w;
  datafile::AddObjects(w, {datafile::ObjectDesc{"obj_seed"}});
  datafile::SpriteData sprites;
  sprites.entries = {datafile::TpeDesc{0, 0, 32, 32, 0, 0, 32, 32, 32, 32, 0}};
  datafile::TilesetDesc ts;
  ts.name = "ts_seed";
  ts.entry = 0;
  ts.tileWidth = ts.tileHeight = 16;
  ts.columns = 2;
  ts.frameCount = 1;
  ts.tileCount = 4;
  ts.tileIds = {0, 1, 2, 3};
  sprites.tilesets = {ts};
  datafile::AddSpriteData(w, std::move(sprites));
  datafile::RoomDesc room{"rm_layers"};
  room.instances = {{16, 16, 0, 100001}, {32, 16, 0, 100002}};
  auto layer = [](const char* name, int32_t id, int32_t type, int32_t depth) {
    datafile::LayerDesc l;
    l.name = name;
    l.id = id;
    l.type = type;
    l.depth = depth;
    return l;
  };
  datafile::LayerDesc instances = layer("Instances", 1, 2, 0);
  instances.instances = {100001, 100002};
  datafile::LayerDesc background = layer("Background", 2, 1, 100);
  background.bgColour = 0x80FF8040u;
  datafile::LayerDesc tiles = layer("Tiles", 3, 4, 50);
  tiles.tileset = 0;
  tiles.width = 4;
  tiles.height = 3;
  tiles.cells = {1, 1, 1, 1, 2, 3, 0, 0x10000001u, 3, 3, 3, 3};
  datafile::LayerDesc assets = layer("Assets", 4, 3, -10);
  assets.tiles.push_back({0, 0, 0, 0, 0, 16, 16});
  assets.sprites.push_back(datafile::AssetSpriteDesc{"spr_a"});
  assets.sequences.push_back(datafile::AssetSpriteDesc{"seq_a"});
  assets.particles.push_back(datafile::AssetParticleDesc{"ps_a"});
  datafile::AssetTextDesc text;
  text.name = "txt_a";
  text.text = "seed";
  assets.texts.push_back(text);
  datafile::LayerDesc effect = layer("Effect", 5, 6, 0);
  effect.effectType = "_effect_seed";
  effect.effectProperties = {{1, "g_Colour", std::string("#FF804020")}, {0, "g_Amount", std::string("0.5")},
                             {2, "g_Name", std::string("seed")}};
  room.layers = {instances, background, tiles, assets, effect};
  datafile::AddRooms(w, {room});
  w.General().roomOrder = {0};
  return w.Build();
}

// The two settings blocks of online rooms, the default battle settings and
// a stage choice, as the game's writers write them (its tests hold the
// same bytes against Python's struct and zlib).
Bytes FromHex(const char* hex) {
  Bytes out;
  for (const char* p = hex; p[0] != 0 && p[1] != 0; p += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
  return out;
}
void SettingsBlocks() {
  Put("settingsblocks", "battle.bin", FromHex(
    "00000040000040400000f0420000803f0000803f00000040000000000000803f0000000000000000000048420000f041"
    "0000a0400000803f00000000000000000000803f0000803f00008040000000000000803f00000000000000000000803f"
    "0000803f000000000000803f0000803f0000000000000040000000400000803f000040400000a0400000803f00000000"
    "00000000000000410000803f0000704100007041000020410100c800c713210200000000000000000000000000000000"
    "0000000000000000"));
  Put("settingsblocks", "stage.bin", FromHex(
    "636c61737369630000000000000000000000000000000000000000000000000003000000000c0a08002c000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000006300000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000100c6011ff5c1141a1aee6200000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000408ff030303030300c8000000000000000000000000000000000000000000000000626174746c655f310000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000020202000000000000000000000000000000000000000000000000000000000006e6f745f686572650000"
    "00000000000000000000000000000000000000000000"));
}

void DataFiles() {
  datafile::DataFileWriter demo;
  datafile::DemoGame_Describe(demo);
  Put("datafile", "demo.win", demo.Build());
  datafile::DataFileWriter game;
  datafile::GameData_Describe(game);
  Put("datafile", "game.win", game.Build());
  Put("datafile", "layers.win", LayeredGame());
  // Tile cells: the cell count, then runs of a repeat, words and nothing.
  const std::vector<uint32_t> cells = {7, 7, 7, 7, 7, 7, 1, 2, 3, 0x90000005u, 0, 0};
  Bytes coded = {static_cast<uint8_t>(cells.size()), 0};
  const Bytes runs = datafile::EncodeTileCells(cells);
  coded.insert(coded.end(), runs.begin(), runs.end());
  coded.push_back(0x00);
  Put("tilecells", "runs.bin", coded);
}

void Texts() {
  IniFile ini;
  ini.SetValue("player", "name", "Bomber");
  ini.SetValue("player", "wins", "12");
  ini.SetValue("audio", "volume", "0.75");
  char* text = ini.Save();
  Put("ini", "settings.ini", std::string(text));
  MemFree(text);
  Put("csv", "grid.csv", std::string("a,b,c\n1,\"two, quoted\",3\n\"x\"\"y\",,\r\nlast"));

  const uint8_t bytes[] = {0, 1, 2, 250, 251, 252, 'b', 'o', 'm', 'b'};
  char base64[64];
  Base64_EncodeToBuffer(bytes, sizeof bytes, base64, sizeof base64);
  Put("base64", "bytes.b64", std::string(base64));
  Base64_EncodeToBuffer(bytes, 4, base64, sizeof base64);
  Put("base64", "short.b64", std::string(base64));

  ByteStream stream;
  stream.WriteInteger(-7);
  stream.WriteReal(2.5);
  stream.WriteString("hex text");
  char* hex = stream.ToHex();
  Put("hex", "stream.hex", std::string(hex));
  MemoryManager::Free(hex);
}

// The text of a builtin's string result.
std::string CallText(const char* name, std::vector<RValue> args) {
  RValue out;
  out.flags = 0;
  RValue_InitUndefined(&out);
  Fuzz_Call(name, std::move(args), &out);
  std::string text = RValue_Kind(&out) == VALUE_STRING ? RValue_GetStringOrEmpty(&out) : "";
  RValue_Destroy(&out);
  return text;
}

RValue Made(const char* name, std::vector<RValue> args = {}) {
  RValue out;
  out.flags = 0;
  RValue_InitUndefined(&out);
  Fuzz_Call(name, std::move(args), &out);
  return out;
}

void DataStructures() {
  GlobalObject_Create(0);
  Runner_AddBuiltinFamily("DS..");
  Json_AddBuiltins();
  RValue two = Fuzz_String("two"), key = Fuzz_String("key"), text = Fuzz_String("text");
  RValue map = Made("ds_map_create");
  RValue unused = Made("ds_map_add", {map, key, Fuzz_Real(7)});
  unused = Made("ds_map_add", {map, text, two});
  RValue list = Made("ds_list_create");
  unused = Made("ds_list_add", {list, Fuzz_Real(1.5), two, map});
  unused = Made("ds_list_mark_as_map", {list, Fuzz_Real(2)});
  Put("dstext", "list.txt", CallText("ds_list_write", {list}));
  Put("dstext", "map.txt", CallText("ds_map_write", {map}));
  Put("json", "map.json", CallText("json_encode", {map}));
  RValue grid = Made("ds_grid_create", {Fuzz_Real(2), Fuzz_Real(2)});
  unused = Made("ds_grid_set", {grid, Fuzz_Real(1), Fuzz_Real(1), two});
  Put("dstext", "grid.txt", CallText("ds_grid_write", {grid}));
  for (const char* kind : {"stack", "queue", "priority"}) {
    const std::string name = std::string("ds_") + kind;
    RValue s = Made((name + "_create").c_str());
    if (name == "ds_priority") {
      unused = Made("ds_priority_add", {s, two, Fuzz_Real(3)});
      unused = Made("ds_priority_add", {s, Fuzz_Real(4), Fuzz_Real(-1)});
    } else {
      unused = Made((name == "ds_stack" ? "ds_stack_push" : "ds_queue_enqueue"), {s, Fuzz_Real(4), two});
    }
    Put("dstext", (std::string(kind) + ".txt").c_str(), CallText((name + "_write").c_str(), {s}));
  }
  RValue array;
  array.flags = 0;
  RValue_InitUndefined(&array);
  RValue_MakeArray(&array, 4);
  RValue_AssignReal(RValue_ArrayElementForWrite(&array, 0), 1e300);
  RValue_SetString(RValue_ArrayElementForWrite(&array, 1), "quoted \"text\"");
  RValue_AssignInt64(RValue_ArrayElementForWrite(&array, 2), -(1ll << 50));
  RValue_AssignBool(RValue_ArrayElementForWrite(&array, 3), true);
  Put("json", "array.json", CallText("json_stringify", {array}));
  RValue_Destroy(&array);
  RValue_Destroy(&two);
  RValue_Destroy(&key);
  RValue_Destroy(&text);
  RValue_Destroy(&unused);
}

void Buffers() {
  IBuffer b(0, eBuffer_Grow, 1);
  for (int32_t type = eBuffer_U8; type <= eBuffer_Text; ++type) {
    RValue v = Fuzz_Real(type * 1000.5);
    if (type == eBuffer_String || type == eBuffer_Text) RValue_SetString(&v, "text");
    b.Write(type, &v);
    RValue_Destroy(&v);
  }
  Put("buffer", "typed.bin", Used(b));
  IBuffer values(0, eBuffer_Grow, 1);
  RValue array;
  array.flags = 0;
  RValue_InitUndefined(&array);
  RValue_MakeArray(&array, 3);
  RValue_AssignReal(RValue_ArrayElementForWrite(&array, 0), 1.5);
  RValue_SetString(RValue_ArrayElementForWrite(&array, 1), "element");
  RValue_AssignInt64(RValue_ArrayElementForWrite(&array, 2), 1ll << 40);
  RValue_WriteToBuffer(&array, &values);
  RValue_Destroy(&array);
  Put("buffer", "values.bin", Used(values));
  // Arrays nested past the reader's limit, and an array of two arrays that
  // a wrap buffer reads over and over.
  IBuffer deep(0, eBuffer_Grow, 1);
  RValue word = Fuzz_Real(0);
  for (int32_t i = 0; i <= VALUE_BUFFER_MAX_DEPTH; ++i)
    for (int32_t number : {static_cast<int32_t>(VALUE_ARRAY), 1}) {
      RValue_AssignReal(&word, number);
      deep.Write(eBuffer_S32, &word);
    }
  Put("buffer", "deep.bin", Used(deep));
  Put("buffer", "loop.bin", Bytes{VALUE_ARRAY, 0, 0, 0, 2, 0, 0, 0});

  int32_t count = 0;
  uint8_t* packed = b.Compress(0, -1, &count);
  Put("inflate", "buffer.z", packed, static_cast<size_t>(count));
  Bytes prefixed = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8), 0, 0};
  prefixed.insert(prefixed.end(), packed, packed + count);
  Put("inflate", "prefixed.z", prefixed);
  Put("buffer", "compressed.bin", packed, static_cast<size_t>(count));
  MemoryManager::Free(packed);
}

void Images() {
  std::vector<uint8_t> rgba(12 * 9 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i % 5 == 0 ? i : i / 17);
  if (!write_png_file("seed.png", rgba.data(), 12, 9)) exit(1);
  Put("images", "rgba.png", SaveFile("seed.png"));
  imagewrite::PngImage palette;
  palette.width = 5;
  palette.height = 2;
  palette.colourType = 3;
  palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  palette.trns = {0, 128};
  palette.samples = {0, 1, 2, 1, 0, 2, 2, 1, 0, 1};
  Put("images", "palette.png", imagewrite::PngEncode(palette));
  Bytes page = imagewrite::PageEncode(rgba.data(), 12, 9);
  Put("images", "page.fioq", page);
  Put("images", "page.2zoq", imagewrite::PagePack(page));
  std::vector<uint8_t> rgb(16 * 16 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 3);
  Put("images", "colour.jpg", imagewrite::JpegEncode(rgb.data(), 16, 16, 3, 80));
  imagewrite::GifImage gif;
  gif.screenWidth = 6;
  gif.screenHeight = 4;
  gif.left = 1;
  gif.top = 1;
  gif.width = 4;
  gif.height = 2;
  gif.palette = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255};
  gif.indices = {0, 1, 2, 3, 3, 2, 1, 0};
  gif.control = 1;
  gif.transparent = 2;
  Put("images", "frame.gif", imagewrite::GifEncode(gif));
  gif.interlace = true;
  gif.secondFrame = true;
  Put("images", "interlaced.gif", imagewrite::GifEncode(gif));
}

void SavedState() {
  IO_Init();
  IBuffer save(0, eBuffer_Grow, 1);
  SaveGame_Write(&save);
  Put("savegame", "state.sav", Used(save));

  HighScore_Reset();
  HighScore_Add("Ada", 900);
  HighScore_Add("Brick", 450);
  HighScore_Save();
  Put("hiscore", "hiscore.dat", SaveFile("hiscore.dat"));

  InputRecorder_StartRecording(INPUT_RECORD_MOUSE0 | INPUT_RECORD_KEYBOARD);
  IO_OnKeyDown('A', false);
  IO_OnChar('h');
  IO_StartStep();
  IO_OnMouseDown(1, 40, 5);
  IO_StartStep();
  IO_OnKeyUp('A');
  IO_StartStep();
  InputRecorder_StopAndSave("seed.rec");
  Put("inputrec", "frames.rec", SaveFile("seed.rec"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DIR\n", argc > 0 ? argv[0] : "dru_fuzz_seeds");
    return 2;
  }
  mkdir(argv[1], 0755);
  char root[4096];
  if (realpath(argv[1], root) == nullptr) return 1;
  s_root = root;
  Fuzz_Init();
  Error_SetReportHook(nullptr);
  Game_Install();
  DataFiles();
  SettingsBlocks();
  DataStructures();
  Texts();
  Buffers();
  Images();
  SavedState();
  return 0;
}
