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

bool Image_SubmitJob(void (*run)(void* job), void* job, int32_t taskToken) {
  JobManager* manager = JobManager_Create();
  if (manager->Submit(run, 0, job, taskToken, nullptr, 0, false) < 0) {
    MemoryManager::Free(job);
    return false;
  }
  return true;
}

namespace {

struct PageJob {
  const uint8_t* m_pData;
  int32_t m_size;
  bool m_fFlag;
  TImageDecodedFlag m_pCompletion;
  void* m_pUser;
};

void PageJobRun(void* user) {
  PageJob* job = static_cast<PageJob*>(user);
  int32_t width = -1, height = -1;
  uint8_t* pixels = DecodeQoiTexturePage(job->m_pData, job->m_size, &width, &height);
  job->m_pCompletion(pixels, width, height, job->m_pUser, job->m_fFlag);
  MemoryManager::Free(job);
}

}  // namespace

bool DecodeQoiTexturePage_Async(const uint8_t* data, int32_t size, TImageDecodedFlag completion, void* user,
                                int32_t taskToken, bool flag) {
  if (data == nullptr || size == 0 || completion == nullptr) return false;
  PageJob* job = static_cast<PageJob*>(MemoryManager::Alloc(sizeof(PageJob), DECODE_TAG, __LINE__, true));
  *job = {data, size, flag, completion, user};
  return Image_SubmitJob(PageJobRun, job, taskToken);
}
