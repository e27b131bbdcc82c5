// Image lists and image collections of the class library.
//
// TCustomImageList: equally sized images (Width x Height, 16 x 16 by default) that controls
// draw by index. The base keeps its own 32-bit entries (straight alpha), so a plain list
// (TImageList) works as it is; descendants that hold their images elsewhere override Count and
// Draw. Changes reach OnChange and every registered TChangeLink.
//
// TCustomImageCollection: pictures of any size, drawn by index into a rectangle (stretched, or
// proportional: the largest rectangle of the picture's aspect ratio inside it, centred).
// TPictureCollection is a small concrete collection of pictures; TVirtualImageList is an image
// list that draws the entries of a collection at its own size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/collections.h"
#include "platform/core/component.h"
#include "platform/graphics/graphics.h"

namespace lx {

class TEnumInfo;
class TCustomImageList;

// An index into an image list; -1 (or any negative value) is none.
using TImageIndex = int;

// Vertical placement of text in its rectangle; streamed as tlTop, tlCenter, tlBottom.
enum TTextLayout { tlTop, tlCenter, tlBottom };
// The registered TTextLayout names, for published properties.
const TEnumInfo& TextLayoutType();

// A listener of an image list's changes. A link unregisters itself when it is destroyed, and
// the list clears the link's Sender when the list goes first.
class TChangeLink : public TObject {
 public:
  LX_CLASS(TChangeLink)
  TChangeLink() = default;
  ~TChangeLink() override;

  // The list the link listens to, or null.
  TCustomImageList* Sender() const { return FSender; }
  // Sets the list the link listens to; RegisterChanges does this.
  void SetSender(TCustomImageList* Value) { FSender = Value; }
  // Raises OnChange with the list as sender.
  virtual void Change();

  TNotifyEvent OnChange;

 private:
  TCustomImageList* FSender = nullptr;
};

// Equally sized images that controls draw by index; the base of every image list.
class TCustomImageList : public TComponent {
 public:
  LX_CLASS(TCustomImageList)
  // An empty list of 16 x 16 images.
  explicit TCustomImageList(TComponent* AOwner = nullptr);
  ~TCustomImageList() override;

  // The width of every image in pixels.
  int Width() const { return FWidth; }
  // The height of every image in pixels.
  int Height() const { return FHeight; }
  // A different size (below 1 is taken as 1) clears the entries and raises the change.
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  // See SetWidth.
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  // Sets both sides at once (below 1 is taken as 1); a change clears the entries.
  void SetSize(int AWidth, int AHeight);

  // The number of images; the base counts its own entries.
  virtual int Count() const;
  // Draws image Index with its top-left at (X, Y), Width x Height, blending by its alpha.
  // A disabled image is drawn at half its opacity. An index outside 0..Count-1 draws nothing.
  virtual void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
  // Makes Image a 32-bit Width x Height bitmap with straight alpha (AlphaFormat afDefined) that
  // holds image Index as Draw would draw it enabled; false (Image unchanged) for an index
  // outside the list or a null Image.
  bool GetBitmap(int Index, TBitmap* Image);

  // Own entries. Image is copied: a 32-bit image with AlphaFormat afDefined keeps its alpha,
  // any other is opaque; pixels where Mask (if given) is not black become transparent. The
  // picture is stretched to the list's size when it differs. Answers the new index.
  int Add(TBitmap* Image, TBitmap* Mask = nullptr);
  // Every pixel of MaskColor's colour becomes transparent.
  int AddMasked(TBitmap* Image, TColor MaskColor);
  // Index may equal Count (appends); raises EListError outside 0..Count.
  void Insert(int Index, TBitmap* Image, TBitmap* Mask = nullptr);
  // Replaces own entry Index as Add would make it; raises EListError outside 0..Count-1.
  void Replace(int Index, TBitmap* Image, TBitmap* Mask = nullptr);
  // Raises EListError outside 0..Count-1 of the own entries.
  void Delete(int Index);
  // Removes every own entry and raises the change.
  void Clear();
  // Own entries held (descendants that override Count may hold none).
  int EntryCount() const { return static_cast<int>(FEntries.size()); }

  // Changes between BeginUpdate and EndUpdate are told once, at the end.
  void BeginUpdate();
  // Ends a BeginUpdate; the last one tells a change made meanwhile.
  void EndUpdate();

  // Link is told of every change until it is unregistered (or destroyed).
  void RegisterChanges(TChangeLink* Link);
  // Stops telling Link of changes; a link not registered is ignored.
  void UnRegisterChanges(TChangeLink* Link);

  TNotifyEvent OnChange;

  // The own entries as image-list data: nothing when there are none, else a 32-bit BMP file of
  // Width x (Height * count) holding the entries from the top with their alpha. Reading data
  // of another width or of a height that is not a multiple of Height raises EReadError and
  // leaves the list as it was.
  void ReadData(TStream& Stream);
  // Writes the own entries as ReadData reads them (nothing when there are none).
  void WriteData(TStream& Stream);
  // Whether there are own entries to write.
  bool HasData() const { return !FEntries.empty(); }

 protected:
  // Tells OnChange and the links (once per update).
  virtual void Change();
  // The size changed and the own entries are gone; Change follows.
  virtual void SizeChanged() {}
  // Draws a picture with half of its opacity: Paint draws it onto a copy of the canvas area,
  // which is then mixed half and half with what the area held.
  static void DrawHalfOpacity(TCanvas* Canvas, const TRect& Area,
                              const std::function<void(TCanvas* Target, const TRect& R)>& Paint);

 private:
  using TEntry = std::vector<std::uint32_t>;  // Width * Height pixels 0xAARRGGBB
  TEntry MakeEntry(TBitmap* Image, TBitmap* Mask, bool UseMaskColor, TColor MaskColor) const;

  int FWidth = 16;
  int FHeight = 16;
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
  std::vector<TEntry> FEntries;
  std::vector<TChangeLink*> FLinks;
};

// The plain list that form data can create.
class TImageList : public TCustomImageList {
 public:
  LX_CLASS(TImageList)
  // An empty list of 16 x 16 images.
  explicit TImageList(TComponent* AOwner = nullptr) : TCustomImageList(AOwner) {}
};

// Pictures of any size, drawn by index into a rectangle.
class TCustomImageCollection : public TComponent {
 public:
  LX_CLASS(TCustomImageCollection)
  // An empty collection.
  explicit TCustomImageCollection(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  // The number of pictures.
  virtual int Count() const = 0;
  // Whether picture Index exists and has something to draw.
  virtual bool IsIndexAvailable(int Index) const = 0;
  // Draws picture Index into ARect of ACanvas: stretched over it, or with Proportional the
  // largest rectangle of the picture's aspect ratio inside ARect, centred. An index that is not
  // available draws nothing.
  virtual void Draw(TCanvas* ACanvas, const TRect& ARect, int Index, bool Proportional = false) = 0;

  // Raised after every change of the pictures.
  TNotifyEvent OnChange;

  // The largest rectangle of PW x PH's aspect ratio inside R, centred (integer arithmetic,
  // halves rounded away from zero); R itself when PW or PH is not positive.
  static TRect ProportionalRect(const TRect& R, int PW, int PH);

 protected:
  // Raises OnChange.
  virtual void Change();
};

class TPictureCollection;

// One picture of a TPictureCollection, with a name.
class TPictureCollectionItem : public TCollectionItem {
 public:
  LX_CLASS(TPictureCollectionItem)
  // An item with an empty picture, appended to ACollection when given.
  explicit TPictureCollectionItem(TCollection* ACollection = nullptr);
  ~TPictureCollectionItem() override;
  void Assign(TPersistent* Source) override;

  // The picture; owned by the item.
  TPicture* Picture() const { return FPicture.get(); }
  // Copies the picture.
  void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
  // The name the application finds the picture by.
  const std::string& Name() const { return FName; }
  // Renames the item and tells the collection.
  void SetName(const std::string& Value);
  std::string DisplayName() const override;

 private:
  std::unique_ptr<TPicture> FPicture;
  std::string FName;
};

// A collection of pictures owned by the component; form data stores them as the collection
// property Images (items with Name and Picture.Data).
class TPictureCollection : public TCustomImageCollection {
 public:
  LX_CLASS(TPictureCollection)
  // An empty collection.
  explicit TPictureCollection(TComponent* AOwner = nullptr);
  ~TPictureCollection() override;

  // The items as a collection (form data's Images property).
  TCollection* Images() const;
  // The item at Index; raises EListError outside 0..Count-1.
  TPictureCollectionItem* Items(int Index) const;
  // Appends a copy of Graphic (null: an empty item); answers its index.
  int Add(const std::string& AName, TGraphic* Graphic);

  // The number of items.
  int Count() const override;
  // An item whose picture holds a non-empty graphic.
  bool IsIndexAvailable(int Index) const override;
  void Draw(TCanvas* ACanvas, const TRect& ARect, int Index, bool Proportional = false) override;

 private:
  class TItems;
  std::unique_ptr<TItems> FImages;
};

// An image list that draws the pictures of an image collection at the list's size
// (proportionally). Its count is the collection's; without a collection it is empty.
class TVirtualImageList : public TCustomImageList {
 public:
  LX_CLASS(TVirtualImageList)
  // An empty list without a collection.
  explicit TVirtualImageList(TComponent* AOwner = nullptr);
  ~TVirtualImageList() override;

  // The collection whose pictures the list draws, or null.
  TCustomImageCollection* ImageCollection() const { return FImageCollection; }
  // Stores the reference (told when the collection goes) and raises the change.
  void SetImageCollection(TCustomImageCollection* Value);

  int Count() const override;
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TCustomImageCollection* FImageCollection = nullptr;
};

// Publishes the image lists and collections (Width, Height, Bitmap, ImageCollection, Images)
// and registers TImageList, TPictureCollection and TVirtualImageList for form data, and the
// TTextLayout names.
void RegisterImageListBaseClasses();

}  // namespace lx
