#include "VU_Raveru/Files/Graphics_API/Image_Decode.h"

#include "VU_Raveru/Files/Run/JobManager.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#define DECODE_TAG "VU_Raveru\\Files\\Graphics_API\\Image_Decode"

eImageKind Image_Recognise(const uint8_t* data, int32_t size) {
  if (data == nullptr || size < 4) return IMAGE_NONE;
  const uint32_t word = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                        static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
  switch (word) {
    case 0x20574152:  // "RAW "
      return IMAGE_RAW;
    case 0x474E5089:
      return IMAGE_PNG;
    case 0x38464947:  // "GIF8"
      return IMAGE_GIF;
    case 0x716f6966:  // "fioq"
      return IMAGE_PAGE;
    case 0x716f7a32:  // "2zoq"
      return IMAGE_PAGE_BZ2;
    case 0x20534444:  // "DDS "
      return IMAGE_DDS;
    default:
      return (word & 0xFFFFFF) == 0xFFD8FF ? IMAGE_JPEG : IMAGE_NONE;
  }
}

namespace {

struct ImageDecodeJob {
  const uint8_t* m_pData;
  int32_t m_size;
  bool m_fFlag;
  TImageDecode m_pDecode;
  TImageDecoded m_pCompletion;
  TImageDecodedFlag m_pCompletionFlag;
  void* m_pUser;
};

void RunDecodeJob(void* user) {
  ImageDecodeJob* job = static_cast<ImageDecodeJob*>(user);
  int32_t width = -1, height = -1;
  uint8_t* pixels = job->m_pDecode(job->m_pData, job->m_size, &width, &height, job->m_fFlag);
  if (pixels == nullptr) width = height = -1;
  if (job->m_pCompletion != nullptr)
    job->m_pCompletion(pixels, width, height, job->m_pUser);
  else
    job->m_pCompletionFlag(pixels, width, height, job->m_pUser, job->m_fFlag);
  MemoryManager::Free(job);
}

uint8_t* DecodePage(const uint8_t* data, int32_t size, int32_t* width, int32_t* height, bool) {
  return DecodeQoiTexturePage(data, size, width, height);
}

}  // namespace

bool Image_SubmitDecode(const uint8_t* data, int32_t size, bool flag, TImageDecode decode, TImageDecoded completion,
                        TImageDecodedFlag completionFlag, void* user, int32_t taskToken) {
  if (data == nullptr || size == 0 || (completion == nullptr && completionFlag == nullptr)) return false;
  ImageDecodeJob* job =
      static_cast<ImageDecodeJob*>(MemoryManager::Alloc(sizeof(ImageDecodeJob), DECODE_TAG, __LINE__, true));
  *job = {data, size, flag, decode, completion, completionFlag, user};
  if (JobManager_Create()->Submit(RunDecodeJob, 0, job, taskToken, nullptr, 0, false) < 0) {
    MemoryManager::Free(job);
    return false;
  }
  return true;
}

bool DecodeQoiTexturePage_Async(const uint8_t* data, int32_t size, TImageDecodedFlag completion, void* user,
                                int32_t taskToken, bool flag) {
  return Image_SubmitDecode(data, size, flag, DecodePage, nullptr, completion, user, taskToken);
}
