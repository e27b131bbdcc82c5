/*
 * Tests reading and writing component form data text. It registers test classes whose published
 * properties cover integers, int64, floats, strings, enumerations, sets, colours, booleans,
 * references, sub-objects, collections, binary data, string lists and events. A root form supplies
 * the methods that events bind to, and a frame reads its own text in its constructor.
 * ReadComponentText builds the components, resolves references, then calls Loaded;
 * WriteComponentText writes text that omits defaults. A shared log counts live components so the
 * fixture can catch leaks after every test, including failed reads.
 */
#include "platform/core/formdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/collections.h"
#include "platform/core/streams.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/colors.h"
#include "platform/ui/timer.h"

namespace lx {
namespace {

// ---- Classes that form data of these tests is made of ----

enum TFdMode { fmFirst, fmSecond, fmThird };
// Bit flags kept together in the uint8 Options value; the set type registered below pairs each
// name with its bit.
enum TFdOption : std::uint8_t { foBold = 1, foItalic = 2, foUnderline = 4 };

// What the components saw while they were read, and how many live.
struct TFdLog {
  // One entry per Loaded call, in the order the calls happened.
  std::vector<std::string> Loaded;
  // Raised by TFdThing and TFdForm constructors and lowered by their destructors; the fixture
  // compares it before and after each test.
  int Live = 0;
};
// A function-local static, so it exists on first use even from a constructor run during reading.
TFdLog& Log() {
  static TFdLog L;
  return L;
}

// Reads Size() bytes, so the stream must be at its start; an empty stream gives an empty vector
// without calling ReadBuffer.
std::vector<std::uint8_t> ReadAllBytes(TStream& S) {
  std::vector<std::uint8_t> Bytes(static_cast<std::size_t>(S.Size()));
  if (!Bytes.empty()) S.ReadBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
  return Bytes;
}

// A sub-object with its own properties and binary data (version byte 1, then anything).
class TFdStyle : public TPersistent {
 public:
  LX_CLASS(TFdStyle)
  const std::string& FontName() const { return FFontName; }
  void SetFontName(const std::string& V) { FFontName = V; }
  int Size() const { return FSize; }
  void SetSize(int V) { FSize = V; }
  TColor Color() const { return FColor; }
  void SetColor(TColor V) { FColor = V; }
  const std::vector<std::uint8_t>& Data() const { return FData; }
  bool HasData() const { return !FData.empty(); }
  // Rejects empty data or a first byte other than 1 with EInvalidGraphic, leaving FData as it was;
  // the "binary data refused" case expects this text at A.Style.Data.
  void ReadData(TStream& S) {
    std::vector<std::uint8_t> Bytes = ReadAllBytes(S);
    if (Bytes.empty() || Bytes[0] != 1) throw EInvalidGraphic("Unsupported style data");
    FData = std::move(Bytes);
  }
  // Writes the bytes exactly as they were read, so the data round-trips unchanged.
  void WriteData(TStream& S) {
    S.WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
  }

 private:
  // These initial values match the defaults registered in Published<TFdStyle>, so an untouched
  // style writes nothing.
  std::string FFontName = "Tahoma";
  int FSize = 8;
  TColor FColor = clWindowText;
  std::vector<std::uint8_t> FData;
};

// Declared ahead so that TFdItem can hold a Target pointer.
class TFdThing;

class TFdItem : public TCollectionItem {
 public:
  LX_CLASS(TFdItem)
  explicit TFdItem(TCollection* C) : TCollectionItem(C) {}
  int Tag() const { return FTag; }
  void SetTag(int V) { FTag = V; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V) { FCaption = V; }
  TFdThing* Target() const { return FTarget; }
  // A plain pointer with no free notification; the reader fills it in when it resolves references
  // after reading.
  void SetTarget(TFdThing* V) { FTarget = V; }
  TFdStyle* Style() { return &FStyle; }

 private:
  int FTag = 0;
  std::string FCaption;
  TFdThing* FTarget = nullptr;
  // Held by value and exposed as the Style sub-object, written in data as Style.Size and so on.
  TFdStyle FStyle;
};

// A component with a property of every kind, that holds other things as its children the way
// an animation list holds animations (HasParent / SetParentComponent / GetChildren).
class TFdThing : public TComponent {
 public:
  LX_CLASS(TFdThing)
  explicit TFdThing(TComponent* AOwner = nullptr)
      : TComponent(AOwner), FItems(TCollection::ItemClassOf<TFdItem>(), this) {
    // Every TFdThing, including the frames derived from it, counts as live.
    ++Log().Live;
  }
  ~TFdThing() override {
    // Leaves the parent's child list first, so the parent never holds a pointer to a freed child.
    SetParentComponent(nullptr);
    // Children stay alive under their owner, so their back-pointers are cleared instead.
    for (TFdThing* Child : FChildren) Child->FParent = nullptr;
    --Log().Live;
  }

  int Count() const { return FCount; }
  void SetCount(int V) {
    FCount = V;
    // Captures the state at the moment the reader calls this setter; the loading test expects both
    // csLoading and csReading set then.
    StateAtSetCount = ComponentState();
  }
  int Limit() const { return FLimit; }
  void SetLimit(int V) {
    // Refusing 13 lets the "setter refuses" case check that a setter's own exception becomes a
    // form data error at the property's line.
    if (V == 13) throw EConvertError("13 is not a limit");
    FLimit = V;
  }
  std::int64_t Big() const { return FBig; }
  void SetBig(std::int64_t V) { FBig = V; }
  double Ratio() const { return FRatio; }
  void SetRatio(double V) { FRatio = V; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V) { FCaption = V; }
  TFdMode Mode() const { return FMode; }
  void SetMode(TFdMode V) { FMode = V; }
  std::uint8_t Options() const { return FOptions; }
  void SetOptions(std::uint8_t V) { FOptions = V; }
  TColor Color() const { return FColor; }
  void SetColor(TColor V) { FColor = V; }
  bool Active() const { return FActive; }
  void SetActive(bool V) { FActive = V; }
  TFdThing* Buddy() const { return FBuddy; }
  // Moves the free notification from the old buddy to the new one, so Notification can clear
  // FBuddy when the buddy is freed.
  void SetBuddy(TFdThing* V) {
    if (FBuddy != nullptr) FBuddy->RemoveFreeNotification(this);
    FBuddy = V;
    if (FBuddy != nullptr) FBuddy->FreeNotification(this);
  }
  bool ParentStyle() const { return FParentStyle; }
  void SetParentStyle(bool V) { FParentStyle = V; }
  // Stored rule for Style: the sub-object is written only when ParentStyle is false.
  bool IsStyleStored() const { return !FParentStyle; }
  TFdStyle* Style() { return &FStyle; }
  TCollection* Items() { return &FItems; }
  const std::vector<std::uint8_t>& Blob() const { return FBlob; }
  void SetBlob(std::vector<std::uint8_t> V) { FBlob = std::move(V); }
  const std::vector<std::string>& Lines() const { return FLines; }
  void SetLines(const std::vector<std::string>& V) { FLines = V; }
  int Secret() const { return FSecret; }
  void SetSecret(int V) { FSecret = V; }
  // A constant with no setter; it is registered read-only, so assigning it in data fails.
  int Fixed() const { return 42; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent V) { FOnChange = std::move(V); }
  using TValueEvent = std::function<void(TObject*, int)>;
  const TValueEvent& OnValue() const { return FOnValue; }
  void SetOnValue(TValueEvent V) { FOnValue = std::move(V); }

  TFdThing* ParentThing() const { return FParent; }
  const std::vector<TFdThing*>& Children() const { return FChildren; }

  // Returning true makes the data nest this component's block inside its parent's, as with Child1
  // inside Alpha, while its owner stays the root.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  // Keeps FParent and the parent's FChildren in step; a value that is not a TFdThing becomes null
  // through the dynamic_cast.
  void SetParentComponent(TComponent* Value) override {
    if (FParent != nullptr) std::erase(FParent->FChildren, this);
    FParent = dynamic_cast<TFdThing*>(Value);
    if (FParent != nullptr) FParent->FChildren.push_back(this);
  }
  // Children come out in the order they were attached, which sets their order in written text.
  void GetChildren(std::vector<TComponent*>& List, TComponent* /*Root*/) const override {
    List.insert(List.end(), FChildren.begin(), FChildren.end());
  }

  // The special caption makes Loaded throw, for the "failure in Loaded" case.
  void Loaded() override {
    if (Caption() == "fail in Loaded") throw EConvertError("cannot load");
    // Records whether reading and loading are still flagged and which buddy is set, to show
    // references are resolved before Loaded.
    std::string Entry =
        Name() + (HasState(csReading) ? " reading" : "") + (HasState(csLoading) ? " loading" : "");
    if (FBuddy != nullptr) Entry += " buddy=" + FBuddy->Name();
    Log().Loaded.push_back(Entry);
    // The base Loaded clears csLoading, which the loading test checks afterwards.
    TComponent::Loaded();
  }

  TComponentState StateAtSetCount = 0;

 protected:
  // The counterpart of SetBuddy: a freed or removed buddy stops being referenced.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
  }

 private:
  int FCount = 0;
  int FLimit = 0;
  std::int64_t FBig = 0;
  double FRatio = 0;
  std::string FCaption;
  TFdMode FMode = fmFirst;
  std::uint8_t FOptions = 0;
  // Same default as registered for Color, so a fresh object does not write it.
  TColor FColor = clBtnFace;
  bool FActive = false;
  TFdThing* FBuddy = nullptr;
  // True by default, so Style's stored rule keeps the sub-object out of fresh objects' text.
  bool FParentStyle = true;
  TFdStyle FStyle;
  TCollection FItems;
  std::vector<std::uint8_t> FBlob;
  std::vector<std::string> FLines;
  int FSecret = 0;
  TNotifyEvent FOnChange;
  TValueEvent FOnValue;
  TFdThing* FParent = nullptr;
  std::vector<TFdThing*> FChildren;
};

// The root form: its methods are what event properties bind to.
class TFdForm : public TComponent {
 public:
  LX_CLASS(TFdForm)
  explicit TFdForm(TComponent* AOwner = nullptr) : TComponent(AOwner) { ++Log().Live; }
  ~TFdForm() override { --Log().Live; }
  // Event targets: each records the sender's name so tests can see which method an event was bound
  // to.
  void ThingChange(TObject* Sender) { Calls.push_back("ThingChange " + NameOf(Sender)); }
  void ThingValue(TObject* Sender, int Value) {
    Calls.push_back("ThingValue " + NameOf(Sender) + " " + std::to_string(Value));
  }
  void TimerFired(TObject* Sender) { Calls.push_back("TimerFired " + NameOf(Sender)); }
  void Loaded() override {
    Log().Loaded.push_back(Name() + (HasState(csLoading) ? " loading" : ""));
    TComponent::Loaded();
  }
  std::vector<std::string> Calls;

 private:
  // Returns "?" for senders that are not components.
  static std::string NameOf(TObject* O) {
    auto* C = dynamic_cast<TComponent*>(O);
    return C != nullptr ? C->Name() : "?";
  }
};

// A frame: its constructor reads its own form data.
const char* const FrameText =
    "object FdFrame: TFdFrame\n"
    "  Caption = 'frame'\n"
    "  object Inner: TFdThing\n"
    "    Count = 3\n"
    "    Buddy = Inner2\n"
    "    OnChange = InnerChange\n"
    "  end\n"
    "  object Inner2: TFdThing\n"
    "    Count = 4\n"
    "  end\n"
    "end\n";

// Every instance reads FrameText in its constructor, so a frame made for an inline block already
// owns Inner and Inner2 before the block's overrides are applied.
class TFdFrame : public TFdThing {
 public:
  LX_CLASS(TFdFrame)
  explicit TFdFrame(TComponent* AOwner = nullptr) : TFdThing(AOwner) {
    // Binding OnChange = InnerChange here needs TFdFrame's published InnerChange method.
    ReadRootComponentText(this, FrameText);
  }
  // FullForm rebinds Inner's OnChange to the form, so this count stays zero there.
  void InnerChange(TObject* /*Sender*/) { ++InnerChanges; }
  int InnerChanges = 0;
};

// Runs from every SetUp, so it is called several times in one process.
void RegisterFormDataTestClasses() {
  RegisterClass<TFdThing>("TFdThing");
  RegisterClass<TFdForm>("TFdForm");
  RegisterClass<TFdFrame>("TFdFrame");
  // Names are listed in enumerator order, so fmThird stands for value 2.
  const TEnumInfo& Modes = EnumType("TFdMode", {"fmFirst", "fmSecond", "fmThird"});
  const TEnumInfo& Options = SetType(
      "TFdOptions", {{"foBold", foBold}, {"foItalic", foItalic}, {"foUnderline", foUnderline}});
  // The defaults given here decide which values the writer omits, and they must match the fields'
  // initial values.
  Published<TFdStyle>("TFdStyle")
      .String("FontName", &TFdStyle::FontName, &TFdStyle::SetFontName, "Tahoma")
      .Integer("Size", &TFdStyle::Size, &TFdStyle::SetSize, 8)
      .Color("Color", &TFdStyle::Color, &TFdStyle::SetColor, clWindowText)
      .Binary("Data", &TFdStyle::ReadData, &TFdStyle::WriteData, &TFdStyle::HasData);
  Published<TFdItem>("TFdItem")
      .Integer("Tag", &TFdItem::Tag, &TFdItem::SetTag, 0)
      .String("Caption", &TFdItem::Caption, &TFdItem::SetCaption)
      .Component("Target", &TFdItem::Target, &TFdItem::SetTarget)
      .Object("Style", &TFdItem::Style);
  // Parent("TComponent") brings in the base properties, such as the Tag read in the data.
  Published<TFdThing>("TFdThing")
      .Parent("TComponent")
      .Integer("Count", &TFdThing::Count, &TFdThing::SetCount, 0)
      .Integer("Limit", &TFdThing::Limit, &TFdThing::SetLimit)
      .Integer("Big", &TFdThing::Big, &TFdThing::SetBig, 0)
      .Float("Ratio", &TFdThing::Ratio, &TFdThing::SetRatio)
      .String("Caption", &TFdThing::Caption, &TFdThing::SetCaption)
      .Enum("Mode", &TFdThing::Mode, &TFdThing::SetMode, Modes, fmFirst)
      .Set("Options", &TFdThing::Options, &TFdThing::SetOptions, Options)
      .Color("Color", &TFdThing::Color, &TFdThing::SetColor, clBtnFace)
      .Boolean("Active", &TFdThing::Active, &TFdThing::SetActive, false)
      .Component("Buddy", &TFdThing::Buddy, &TFdThing::SetBuddy)
      .Boolean("ParentStyle", &TFdThing::ParentStyle, &TFdThing::SetParentStyle, true)
      .Object("Style", &TFdThing::Style)
      .Stored(&TFdThing::IsStyleStored)
      .Collection("Items", &TFdThing::Items)
      .Binary(
          "Blob", [](TFdThing& T, TStream& S) { T.SetBlob(ReadAllBytes(S)); },
          [](TFdThing& T, TStream& S) {
            S.WriteBuffer(T.Blob().data(), static_cast<std::int64_t>(T.Blob().size()));
          },
          [](TFdThing& T) { return !T.Blob().empty(); })
      .Strings("Lines", &TFdThing::Lines, &TFdThing::SetLines)
      .Integer("Secret", &TFdThing::Secret, &TFdThing::SetSecret, 0)
      .Stored(false)
      .Integer("Fixed", &TFdThing::Fixed, nullptr)
      .Event("OnChange", &TFdThing::OnChange, &TFdThing::SetOnChange)
      .Event("OnValue", &TFdThing::OnValue, &TFdThing::SetOnValue);
  Published<TFdForm>("TFdForm")
      .Parent("TComponent")
      .Method("ThingChange", &TFdForm::ThingChange)
      .Method("ThingValue", &TFdForm::ThingValue)
      .Method("TimerFired", &TFdForm::TimerFired);
  Published<TFdFrame>("TFdFrame").Parent("TFdThing").Method("InnerChange", &TFdFrame::InnerChange);
}

class FormDataTest : public ::testing::Test {
 protected:
  // Each test starts with a clear Loaded log and remembers the live count to compare at TearDown.
  void SetUp() override {
    RegisterFormDataTestClasses();
    Log().Loaded.clear();
    LiveBefore = Log().Live;
  }
  void TearDown() override { EXPECT_EQ(Log().Live, LiveBefore) << "components left behind"; }

  // Reads Text as a new form owned by nothing; the test owns the result.
  static std::unique_ptr<TFdForm> Read(const std::string& Text) {
    // Read with no owner; a result that is not a form is deleted before the throw, so it cannot
    // leak.
    TComponent* C = ReadComponentText(Text);
    auto* Form = dynamic_cast<TFdForm*>(C);
    if (Form == nullptr) {
      delete C;
      throw std::runtime_error("not a TFdForm");
    }
    return std::unique_ptr<TFdForm>(Form);
  }

  // Returns null when the name is missing or the component is of another class.
  template <class T = TFdThing>
  static T* Find(TComponent* Owner, const std::string& Name) {
    return dynamic_cast<T*>(Owner->FindComponent(Name));
  }

  int LiveBefore = 0;
};

// ---- A whole form: nested components, a collection, binary data, references written before
// their targets, enumerations, sets, colours, events and an inline frame ----

const char* const FullForm =
    "object Form1: TFdForm\n"
    "  Tag = 7\n"
    "  object Alpha: TFdThing\n"
    "    Count = 5\n"
    "    Limit = 10\n"
    "    Big = -9223372036854775808\n"
    "    Ratio = 0.25\n"
    "    Caption = 'It''s'#13#10'two lines'\n"
    "    Mode = fmThird\n"
    "    Options = [foBold, foUnderline]\n"
    "    Color = clRed\n"
    "    Active = True\n"
    "    Buddy = Beta\n"
    "    ParentStyle = False\n"
    "    Style.FontName = 'Arial'\n"
    "    Style.Size = 12\n"
    "    Style.Color = 1193046\n"
    "    Style.Data = {\n"
    "      01FF00}\n"
    "    Items = <\n"
    "      item\n"
    "        Caption = 'one'\n"
    "        Target = Beta\n"
    "      end\n"
    "      item\n"
    "        Tag = 2\n"
    "        Style.Size = 9\n"
    "      end>\n"
    "    Blob = {\n"
    "      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
    "      2021}\n"
    "    Lines = (\n"
    "      'first'\n"
    "      'Gr'#252#223'e')\n"
    "    OnChange = ThingChange\n"
    "    OnValue = ThingValue\n"
    "    object Child1: TFdThing\n"
    "      Limit = 0\n"
    "      Buddy = Alpha\n"
    "    end\n"
    "  end\n"
    "  object Beta: TFdThing\n"
    "    Limit = 0\n"
    "    Caption =\n"
    "      'A caption long enough that it has to be continued on a second' +\n"
    "      ' line'\n"
    "    Color = 12345\n"
    "    Buddy = Frame1.Inner\n"
    "  end\n"
    "  object Timer1: TTimer\n"
    "    Enabled = False\n"
    "    Interval = 50\n"
    "    OnTimer = TimerFired\n"
    "  end\n"
    "  inline Frame1: TFdFrame\n"
    "    Tag = 3\n"
    "    inherited Inner: TFdThing\n"
    "      Count = 9\n"
    "      OnChange = ThingChange\n"
    "    end\n"
    "    object Extra: TFdThing\n"
    "      Limit = 0\n"
    "      Mode = fmSecond\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST_F(FormDataTest, FullFormLoadsWithEveryValueInPlace) {
  // The text puts references before their targets, covers every property kind, and includes an
  // inline frame.
  auto Form = Read(FullForm);
  EXPECT_EQ(Form->Name(), "Form1");
  EXPECT_EQ(Form->Tag(), 7);

  auto* Alpha = Find(Form.get(), "Alpha");
  auto* Beta = Find(Form.get(), "Beta");
  auto* Child1 = Find(Form.get(), "Child1");
  ASSERT_TRUE(Alpha && Beta && Child1);
  EXPECT_EQ(Alpha->Count(), 5);
  EXPECT_EQ(Alpha->Limit(), 10);
  // The lowest int64 is read from its decimal text without overflowing.
  EXPECT_EQ(Alpha->Big(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Alpha->Ratio(), 0.25);
  // '' becomes a quote, #13#10 a CR LF, and adjacent pieces join into one string.
  EXPECT_EQ(Alpha->Caption(), "It's\r\ntwo lines");
  EXPECT_EQ(Alpha->Mode(), fmThird);
  EXPECT_EQ(Alpha->Options(), foBold | foUnderline);
  EXPECT_EQ(Alpha->Color(), clRed);
  EXPECT_TRUE(Alpha->Active());
  EXPECT_FALSE(Alpha->ParentStyle());
  EXPECT_EQ(Alpha->Style()->FontName(), "Arial");
  EXPECT_EQ(Alpha->Style()->Size(), 12);
  EXPECT_EQ(Alpha->Style()->Color(), 0x123456);
  EXPECT_EQ(Alpha->Style()->Data(), (std::vector<std::uint8_t>{0x01, 0xFF, 0x00}));
  ASSERT_EQ(Alpha->Blob().size(), 34u);
  // Hex split over two lines is joined into 34 bytes, each equal to its index.
  for (std::size_t I = 0; I < Alpha->Blob().size(); ++I) EXPECT_EQ(Alpha->Blob()[I], I);
  EXPECT_EQ(Alpha->Lines(), (std::vector<std::string>{"first",
                                                      "Gr\xC3\xBC\xC3\x9F"
                                                      "e"}));
  // A '+' at a line's end joins the next line's piece.
  EXPECT_EQ(Beta->Caption(), "A caption long enough that it has to be continued on a second line");
  EXPECT_EQ(Beta->Color(), 12345);

  // The collection, with a reference inside an item.
  ASSERT_EQ(Alpha->Items()->Count(), 2);
  auto* Item0 = dynamic_cast<TFdItem*>(Alpha->Items()->Items(0));
  auto* Item1 = dynamic_cast<TFdItem*>(Alpha->Items()->Items(1));
  ASSERT_TRUE(Item0 && Item1);
  EXPECT_EQ(Item0->Caption(), "one");
  // Target names Beta before Beta is read; the item's reference is settled after reading.
  EXPECT_EQ(Item0->Target(), Beta);
  EXPECT_EQ(Item1->Tag(), 2);
  EXPECT_EQ(Item1->Style()->Size(), 9);

  // Owners and parents: everything belongs to the form; Child1 sits inside Alpha.
  EXPECT_EQ(Child1->Owner(), Form.get());
  // Owner and parent differ: the form owns Child1, but Alpha holds it as a child.
  EXPECT_EQ(Child1->ParentThing(), Alpha);
  EXPECT_EQ(Alpha->Children(), std::vector<TFdThing*>{Child1});
  EXPECT_EQ(Alpha->ParentThing(), nullptr);

  // References, including ones written before their target, to the root and into the frame.
  auto* Frame = Find<TFdFrame>(Form.get(), "Frame1");
  ASSERT_NE(Frame, nullptr);
  auto* Inner = Find(Frame, "Inner");
  auto* Inner2 = Find(Frame, "Inner2");
  auto* Extra = Find(Form.get(), "Extra");
  ASSERT_TRUE(Inner && Inner2 && Extra);
  EXPECT_EQ(Alpha->Buddy(), Beta);
  // A dotted reference reaches a component owned by the frame.
  EXPECT_EQ(Beta->Buddy(), Inner);
  EXPECT_EQ(Child1->Buddy(), Alpha);
  EXPECT_TRUE(Frame->HasState(csInline));

  // The frame's own data, overridden where the form says so.
  EXPECT_EQ(Frame->Caption(), "frame");
  EXPECT_EQ(Frame->Tag(), 3);
  // The inherited block overrides Inner's Count (3 becomes 9), while Inner2 keeps the 4 from
  // FrameText.
  EXPECT_EQ(Inner->Count(), 9);
  EXPECT_EQ(Inner2->Count(), 4);
  EXPECT_EQ(Inner->Buddy(), Inner2);
  EXPECT_EQ(Extra->Owner(), Form.get());
  // Declared inside the inline block, Extra is owned by the form and parented to the frame.
  EXPECT_EQ(Extra->ParentThing(), Frame);
  EXPECT_EQ(Extra->Mode(), fmSecond);

  // Events call the form's methods; the override replaced the frame's own handler.
  Alpha->OnChange()(Alpha);
  Alpha->OnValue()(Alpha, 17);
  // Inner's OnChange now calls the form's ThingChange rather than the frame's InnerChange.
  Inner->OnChange()(Inner);
  auto* Timer1 = Find<TTimer>(Form.get(), "Timer1");
  ASSERT_NE(Timer1, nullptr);
  EXPECT_FALSE(Timer1->Enabled());
  EXPECT_EQ(Timer1->Interval(), 50u);
  Timer1->OnTimer()(Timer1);
  EXPECT_EQ(Form->Calls, (std::vector<std::string>{"ThingChange Alpha", "ThingValue Alpha 17",
                                                   "ThingChange Inner", "TimerFired Timer1"}));
  EXPECT_EQ(Frame->InnerChanges, 0);
}

TEST_F(FormDataTest, FullFormWritesBackToTheSameText) {
  // Exact equality covers defaults left out, frame overrides only, quoting, line continuation and
  // hex wrapping; the second pass shows the text is stable.
  auto Form = Read(FullForm);
  const std::string Written = WriteComponentText(Form.get());
  EXPECT_EQ(Written, FullForm);
  auto Again = Read(Written);
  EXPECT_EQ(WriteComponentText(Again.get()), Written);
}

TEST_F(FormDataTest, LoadingFlagsAndLoadedOrder) {
  auto Form = Read(FullForm);
  // Setters run while csLoading and csReading are set.
  auto* Alpha = Find(Form.get(), "Alpha");
  // Masks out the other state bits, checking only that both flags were set when SetCount ran.
  EXPECT_EQ(Alpha->StateAtSetCount & (csLoading | csReading), csLoading | csReading);
  // Loaded runs once per component, in creation order (the frame's own components where the
  // frame was created), after every reference was resolved and csReading was cleared.
  EXPECT_EQ(Log().Loaded,
            (std::vector<std::string>{"Form1 loading", "Alpha loading buddy=Beta",
                                      "Child1 loading buddy=Alpha", "Beta loading buddy=Inner",
                                      "Frame1 loading", "Inner loading buddy=Inner2",
                                      "Inner2 loading", "Extra loading"}));
  // Afterwards no component is loading any more.
  std::vector<TComponent*> All{Form.get()};
  // Index-based because All grows inside the loop; push_back would invalidate iterators.
  for (std::size_t I = 0; I < All.size(); ++I) {
    EXPECT_EQ(All[I]->ComponentState() & (csLoading | csReading), 0u) << All[I]->Name();
    for (int K = 0; K < All[I]->ComponentCount(); ++K) All.push_back(All[I]->Components(K));
  }
  // Nine in all: the form, the six components it owns, and Inner and Inner2 owned by the frame.
  EXPECT_EQ(All.size(), 9u);
}

TEST_F(FormDataTest, RootReferencedByNameAndAnUnnamedComponent) {
  const std::string Text =
      "object Root1: TFdThing\n"
      "  Limit = 0\n"
      "  object A: TFdThing\n"
      "    Limit = 0\n"
      "    Buddy = Root1\n"
      "  end\n"
      "  object TFdThing\n"
      "    Limit = 1\n"
      "  end\n"
      "end\n";
  // Buddy = Root1 resolves to the root by its name, and an object with no name is allowed and
  // written back without one.
  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* A = Find(Root.get(), "A");
  ASSERT_NE(A, nullptr);
  EXPECT_EQ(A->Buddy(), Root.get());
  ASSERT_EQ(Root->ComponentCount(), 2);
  EXPECT_EQ(Root->Components(1)->Name(), "");
  EXPECT_EQ(WriteComponentText(Root.get()), Text);
}

TEST_F(FormDataTest, ValuesEqualToTheirDefaultsAreOmitted) {
  TFdForm Form;
  Form.SetName("F");
  auto* T = new TFdThing(&Form);
  T->SetName("T");
  auto* Timer = new TTimer(&Form);
  Timer->SetName("Timer1");
  // Only the changed Enabled value appears in the expected text below.
  Timer->SetEnabled(false);
  // Fresh objects: only Limit (which has no default) and the timer's Enabled appear.
  EXPECT_EQ(WriteComponentText(&Form),
            "object F: TFdForm\n"
            "  object T: TFdThing\n"
            "    Limit = 0\n"
            "  end\n"
            "  object Timer1: TTimer\n"
            "    Enabled = False\n"
            "  end\n"
            "end\n");
  struct TCase {
    const char* Name;
    std::function<void()> Change;
    const char* Line;  // the line that must now appear
  };
  // Each case checks its line is absent before the change and present after it.
  const std::vector<TCase> Cases = {
      {"integer", [&] { T->SetCount(1); }, "    Count = 1\n"},
      {"int64", [&] { T->SetBig(std::int64_t{1} << 40); }, "    Big = 1099511627776\n"},
      {"float", [&] { T->SetRatio(-1.5); }, "    Ratio = -1.5\n"},
      {"string", [&] { T->SetCaption("x"); }, "    Caption = 'x'\n"},
      {"enumeration", [&] { T->SetMode(fmSecond); }, "    Mode = fmSecond\n"},
      {"set", [&] { T->SetOptions(foItalic); }, "    Options = [foItalic]\n"},
      {"named colour", [&] { T->SetColor(clWindow); }, "    Color = clWindow\n"},
      {"unnamed colour", [&] { T->SetColor(0x010203); }, "    Color = 66051\n"},
      {"boolean", [&] { T->SetActive(true); }, "    Active = True\n"},
      {"stored rule", [&] { T->SetParentStyle(false); }, "    ParentStyle = False\n"},
      {"timer interval", [&] { Timer->SetInterval(999); }, "    Interval = 999\n"},
  };
  for (const TCase& C : Cases) {
    const std::string Before = WriteComponentText(&Form);
    EXPECT_EQ(Before.find(C.Line), std::string::npos) << C.Name;
    C.Change();
    EXPECT_NE(WriteComponentText(&Form).find(C.Line), std::string::npos) << C.Name;
  }
  // Never written: a property stored false, a read-only one, a sub-object whose stored rule
  // says no, and an event bound in code rather than by name.
  T->SetSecret(5);
  T->SetParentStyle(true);
  T->Style()->SetSize(30);
  T->SetOnChange([](TObject*) {});
  const std::string Text = WriteComponentText(&Form);
  for (const char* Absent : {"Secret", "Fixed", "Style.", "OnChange"}) {
    EXPECT_EQ(Text.find(Absent), std::string::npos) << Absent;
  }
}

TEST_F(FormDataTest, StringsOfEveryKindRoundTrip) {
  const std::vector<std::string> Strings = {
      "",
      "'",
      "''",
      "a'b",
      "tab\there",
      "\x7F and \x01",
      std::string("nul\0inside", 10),
      "caf\xC3\xA9",               // 2-byte UTF-8
      "\xE2\x82\xAC 100",          // 3-byte
      "smile \xF0\x9F\x98\x80",    // 4-byte
      std::string(63, 'x') + "'",  // the quote falls on a piece boundary
      std::string(200, 'y'),       // several continuation pieces
      std::string(70, '\n'),       // codes only
  };
  // Each string goes through both a string property and a string list, and must come back byte for
  // byte.
  for (const std::string& S : Strings) {
    TFdForm Form;
    Form.SetName("F");
    auto* T = new TFdThing(&Form);
    T->SetName("T");
    T->SetCaption(S);
    T->SetLines({S, "second"});
    const std::string Text = WriteComponentText(&Form);
    // The text itself is plain ASCII with short lines.
    std::size_t LineLength = 0;
    for (char C : Text) {
      // Control, DEL and non-ASCII bytes must be written as codes, and long strings split into
      // continued pieces, so no line passes 80.
      EXPECT_TRUE(C == '\n' || (C >= 0x20 && C < 0x7F)) << "character " << int(C);
      LineLength = C == '\n' ? 0 : LineLength + 1;
      EXPECT_LE(LineLength, 80u);
    }
    auto Back = Read(Text);
    auto* BackT = Find(Back.get(), "T");
    ASSERT_NE(BackT, nullptr);
    EXPECT_EQ(BackT->Caption(), S) << Text;
    EXPECT_EQ(BackT->Lines(), (std::vector<std::string>{S, "second"}));
  }
}

TEST_F(FormDataTest, StringSyntax) {
  struct TCase {
    const char* Value;
    std::string Expected;
  };
  const std::vector<TCase> Cases = {
      {"'a'#13#10'b' + 'c'", "a\r\nbc"},
      {"#$41#$62", "Ab"},
      {"'x' +\n      'y' +\n  'z'", "xyz"},
      {"#55357#56832", "\xF0\x9F\x98\x80"},  // a UTF-16 pair becomes one character
      {"#128512", "\xF0\x9F\x98\x80"},
      {"'caf\xC3\xA9'", "caf\xC3\xA9"},
      {"''''", "'"},
  };
  for (const TCase& C : Cases) {
    auto Form = Read(std::string("object F: TFdForm\n  object T: TFdThing\n    Caption = ") +
                     C.Value + "\n  end\nend\n");
    EXPECT_EQ(Find(Form.get(), "T")->Caption(), C.Expected) << C.Value;
  }
}

// Editors put a UTF-8 byte-order mark at the start of a file; it is not part of the text. The
// same bytes anywhere else are an invalid character.
TEST_F(FormDataTest, ByteOrderMarkAtTheStartIsSkipped) {
  // Only a mark at the very start is skipped.
  auto Form = Read(
      "\xEF\xBB\xBFobject F: TFdForm\n  object T: TFdThing\n    Caption = 'x'\n"
      "  end\nend\n");
  EXPECT_EQ(Find(Form.get(), "T")->Caption(), "x");
  TComponent Holder;
  for (const char* Text :
       {"\xEF\xBB\xBF\xEF\xBB\xBFobject F: TFdForm\nend\n",
        "object F: TFdForm\n\xEF\xBB\xBF  Tag = 1\nend\n", "\xEF\xBBobject F: TFdForm\nend\n"}) {
    SCOPED_TRACE(Text);
    try {
      delete ReadComponentText(Text, &Holder);
      ADD_FAILURE() << "no error";
    } catch (const EFormDataError& E) {
      EXPECT_NE(std::string(E.what()).find("invalid character"), std::string::npos) << E.what();
    }
  }
  // Failed reads leave nothing in the holder.
  EXPECT_EQ(Holder.ComponentCount(), 0);
}

TEST_F(FormDataTest, NumbersRoundTripExactly) {
  // Includes -0.0, whose sign is checked separately since it compares equal to 0, and 5e-324; the
  // written text must read back to the same bits.
  for (double X : {0.1, -2.5e-300, 1e300, 3.0, 123456789.125, -0.0, 5e-324}) {
    TFdForm Form;
    auto* T = new TFdThing(&Form);
    T->SetName("T");
    T->SetRatio(X);
    auto Back = Read(WriteComponentText(&Form));
    const double Y = Find(Back.get(), "T")->Ratio();
    EXPECT_EQ(Y, X);
    EXPECT_EQ(std::signbit(Y), std::signbit(X));
  }
  for (std::int64_t X : {std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max(), std::int64_t{-1}}) {
    TFdForm Form;
    auto* T = new TFdThing(&Form);
    T->SetName("T");
    T->SetBig(X);
    auto Back = Read(WriteComponentText(&Form));
    EXPECT_EQ(Find(Back.get(), "T")->Big(), X);
  }
  // Other spellings a reader meets: hex integers, integers for floats, colours as numbers.
  auto Form = Read(
      "object F: TFdForm\n  object T: TFdThing\n    Count = $7FFFFFFF\n    Ratio = 2\n"
      "    Color = 255\n    Style.Color = -16777211\n  end\nend\n");
  auto* T = Find(Form.get(), "T");
  EXPECT_EQ(T->Count(), 0x7FFFFFFF);
  EXPECT_EQ(T->Ratio(), 2.0);
  EXPECT_EQ(T->Color(), clRed);
  EXPECT_EQ(T->Style()->Color(), clWindow);
}

TEST_F(FormDataTest, ReadingReplacesACollectionAndTakesNil) {
  // Later assignments replace earlier ones: the second Items drops the first list along with its
  // pending Target reference, and nil clears Buddy and OnChange.
  auto Form = Read(
      "object F: TFdForm\n"
      "  object T: TFdThing\n"
      "    Buddy = T\n"
      "    Items = <\n      item\n        Target = T\n      end\n      item\n      end>\n"
      "    Items = <\n      item\n        Tag = 5\n      end>\n"
      "    Buddy = nil\n"
      "    OnChange = ThingChange\n"
      "    OnChange = nil\n"
      "  end\nend\n");
  auto* T = Find(Form.get(), "T");
  // The second collection replaced the first, references pending in its items included.
  ASSERT_EQ(T->Items()->Count(), 1);
  auto* Item = dynamic_cast<TFdItem*>(T->Items()->Items(0));
  EXPECT_EQ(Item->Tag(), 5);
  EXPECT_EQ(Item->Target(), nullptr);
  EXPECT_EQ(T->Buddy(), nullptr);
  EXPECT_FALSE(T->OnChange());
}

TEST_F(FormDataTest, ReadingIntoAnExistingRoot) {
  TFdForm Form;
  // Reading into an existing root takes the name from the data and leaves no loading flags behind.
  ReadRootComponentText(&Form,
                        "object Named: TFdForm\n  Tag = 4\n  object T: TFdThing\n  end\nend\n");
  EXPECT_EQ(Form.Name(), "Named");
  EXPECT_EQ(Form.Tag(), 4);
  ASSERT_NE(Find(&Form, "T"), nullptr);
  EXPECT_EQ(Form.ComponentState() & (csLoading | csReading), 0u);
  // Data of another class is refused.
  TFdForm Other;
  // Data whose root class differs from the object's is refused.
  EXPECT_THROW(ReadRootComponentText(&Other, "object X: TFdThing\nend\n"), EFormDataError);
}

TEST_F(FormDataTest, TwoInstancesOfAFrameKeepTheirOwnComponents) {
  // Each frame runs its own constructor, so each has its own Inner and Inner2, and B's Buddy
  // resolves inside B.
  auto Form = Read(
      "object F: TFdForm\n"
      "  inline A: TFdFrame\n    inherited Inner: TFdThing\n      Count = 1\n    end\n  end\n"
      "  inline B: TFdFrame\n    inherited Inner: TFdThing\n      Count = 2\n    end\n  end\n"
      "end\n");
  auto* A = Find<TFdFrame>(Form.get(), "A");
  auto* B = Find<TFdFrame>(Form.get(), "B");
  ASSERT_TRUE(A && B);
  EXPECT_EQ(Find(A, "Inner")->Count(), 1);
  EXPECT_EQ(Find(B, "Inner")->Count(), 2);
  EXPECT_EQ(Find(B, "Inner")->Buddy(), Find(B, "Inner2"));
  Find(B, "Inner")->SetCount(7);
  // 3 is the value FrameText gives, so A has no override left and writes only its header.
  Find(A, "Inner")->SetCount(3);  // the frame's own value again
  const std::string Text = WriteComponentText(Form.get());
  // A frame instance that overrides nothing writes just its header.
  EXPECT_EQ(Text,
            "object F: TFdForm\n"
            "  inline A: TFdFrame\n"
            "  end\n"
            "  inline B: TFdFrame\n"
            "    inherited Inner: TFdThing\n"
            "      Count = 7\n"
            "    end\n"
            "  end\n"
            "end\n");
}

// ---- Bad data ----

struct TBadCase {
  const char* Name;
  std::string Text;
  // Line is the line the error must report, Where the dotted path it must name, and Detail a
  // substring of its message.
  int Line;
  const char* Where;   // the property or object named
  const char* Detail;  // part of the explanation
};

std::string InA(const std::string& Lines) {
  return "object Form1: TFdForm\n  object A: TFdThing\n" + Lines + "  end\nend\n";
}

// Nested(65) opens 65 objects, one more than the 64 allowed, and closes them all.
std::string Nested(int Depth) {
  std::string Text;
  for (int I = 0; I < Depth; ++I) Text += "object T" + std::to_string(I) + ": TFdThing\n";
  for (int I = 0; I < Depth; ++I) Text += "end\n";
  return Text;
}

std::vector<TBadCase> BadCases() {
  return {
      {"unknown class", "object Form1: TFdForm\n  object X: TNoSuchClass\n  end\nend\n", 2, "X",
       "class TNoSuchClass not found"},
      {"unknown root class", "object X: TNoSuchClass\nend\n", 1, "X", "not found"},
      {"unknown property", InA("    Bogus = 1\n"), 3, "A.Bogus", "unknown property"},
      {"unknown sub-property", InA("    Style.Bogus = 1\n"), 3, "A.Style.Bogus", "unknown"},
      {"string for an integer", InA("    Count = 'abc'\n"), 3, "A.Count", "integer"},
      {"integer for a string", InA("    Caption = 5\n"), 3, "A.Caption", "string"},
      {"not an enumerator", InA("    Mode = fmNone\n"), 3, "A.Mode", "fmNone"},
      {"not a set element", InA("    Options = [foBold, foNope]\n"), 3, "A.Options", "foNope"},
      {"not a boolean", InA("    Active = Yes\n"), 3, "A.Active", "True or False"},
      {"not a colour", InA("    Color = clNoSuch\n"), 3, "A.Color", "colour"},
      {"out of range", InA("    Count = 2147483648\n"), 3, "A.Count", "out of range"},
      {"beyond 64 bits", InA("    Big = 9223372036854775808\n"), 3, "A.Big", "out of range"},
      {"read-only", InA("    Fixed = 1\n"), 3, "A.Fixed", "read-only"},
      {"object as a value", InA("    Style = 1\n"), 3, "A.Style", "Style.Name"},
      {"path through a non-object", InA("    Count.X = 1\n"), 3, "A.Count", "no properties"},
      {"unresolved reference", InA("    Buddy = Nobody\n"), 3, "A.Buddy", "unresolved"},
      {"unresolved dotted reference", InA("    Buddy = A.Nobody\n"), 3, "A.Buddy", "unresolved"},
      {"reference of the wrong class",
       "object Form1: TFdForm\n  object A: TFdThing\n    Buddy = Timer1\n  end\n"
       "  object Timer1: TTimer\n  end\nend\n",
       3, "A.Buddy", "TTimer"},
      {"reference to the root of another class", InA("    Buddy = Form1\n"), 3, "A.Buddy",
       "TFdForm"},
      {"item reference unresolved",
       InA("    Items = <\n      item\n        Target = Nobody\n      end>\n"), 5,
       "A.Items[0].Target", "unresolved"},
      {"error inside an item",
       InA("    Items = <\n      item\n      end\n      item\n        Bogus = 1\n      end>\n"), 7,
       "A.Items[1].Bogus", "unknown property"},
      {"method not found", InA("    OnChange = NoSuchMethod\n"), 3, "A.OnChange", "NoSuchMethod"},
      {"method of another signature", InA("    OnChange = ThingValue\n"), 3, "A.OnChange",
       "does not fit"},
      {"unterminated string", InA("    Caption = 'abc\n"), 3, "A.Caption", "quote"},
      {"unterminated string at the end",
       "object Form1: TFdForm\n  object A: TFdThing\n    Caption = 'abc", 3, "A.Caption", "quote"},
      {"continuation without string", InA("    Caption = 'a' + 5\n"), 3, "A.Caption", "string"},
      {"invalid UTF-8", InA("    Caption = 'a\xC3('\n"), 3, "A.Caption", "UTF-8"},
      {"lone surrogate", InA("    Caption = #56832\n"), 3, "A.Caption", "surrogate"},
      {"code beyond Unicode", InA("    Caption = #1114112\n"), 3, "A.Caption", "10FFFF"},
      {"unterminated hex",
       "object Form1: TFdForm\n  object A: TFdThing\n    Blob = {\n      0A0B\n", 3, "A.Blob",
       "'}'"},
      {"odd hex digits", InA("    Blob = {\n      0A0\n    }\n"), 3, "A.Blob", "odd"},
      {"non-hex digit", InA("    Blob = {\n      0G}\n"), 4, "A.Blob", "'G'"},
      {"binary data refused", InA("    Style.Data = {02}\n"), 3, "A.Style.Data", "Unsupported"},
      {"setter refuses", InA("    Limit = 13\n"), 3, "A.Limit", "13 is not a limit"},
      {"file ends inside an object", "object Form1: TFdForm\n  object A: TFdThing\n    Count = 1\n",
       4, "A", "ends inside object A"},
      {"file ends inside a collection",
       "object F: TFdForm\n  object A: TFdThing\n    Items = <\n      item\n      end\n", 6,
       "A.Items", "ends inside a collection"},
      {"file ends inside an item",
       "object F: TFdForm\n  object A: TFdThing\n    Items = <\n      item\n        Tag = 1\n", 6,
       "A.Items[0]", "ends inside a collection item"},
      {"nesting too deep", Nested(65), 65, "T63", "nesting deeper than 64"},
      {"duplicate name",
       "object Form1: TFdForm\n  object A: TFdThing\n  end\n  object A: TFdThing\n  end\nend\n", 4,
       "A", "already exists"},
      {"inherited without ancestor",
       "object F: TFdForm\n  inline Fr: TFdFrame\n    inherited Nope: TFdThing\n    end\n"
       "  end\nend\n",
       3, "Nope", "no inherited component"},
      {"text after the end", "object F: TFdForm\nend\nobject G: TFdForm\nend\n", 3, "",
       "after the final"},
      {"property after a child", "object F: TFdForm\n  object A: TFdThing\n  end\n  Tag = 1\nend\n",
       4, "F", "after a child"},
      {"missing equals", InA("    Count 5\n"), 3, "A.Count", "'='"},
      {"invalid character", InA("    Count = ?\n"), 3, "A.Count", "'?'"},
      {"failure in Loaded", InA("    Caption = 'fail in Loaded'\n"), 2, "A", "cannot load"},
  };
}

// Each case must raise exactly one EFormDataError carrying the line and location both as fields
// and in the message, and must leave no component alive.
TEST_F(FormDataTest, BadDataRaisesOneClearErrorAndLeavesNothing) {
  for (const TBadCase& C : BadCases()) {
    SCOPED_TRACE(C.Name);
    TComponent Holder;
    try {
      // The delete runs only if reading wrongly succeeds, so that path does not leak either.
      delete ReadComponentText(C.Text, &Holder);
      ADD_FAILURE() << "no error";
    } catch (const EFormDataError& E) {
      const std::string Message = E.what();
      EXPECT_EQ(E.Line(), C.Line) << Message;
      EXPECT_NE(Message.find("line " + std::to_string(C.Line)), std::string::npos) << Message;
      EXPECT_EQ(E.Where(), C.Where) << Message;
      EXPECT_NE(Message.find(C.Where), std::string::npos) << Message;
      EXPECT_NE(Message.find(C.Detail), std::string::npos) << Message;
    }
    EXPECT_EQ(Holder.ComponentCount(), 0);
    EXPECT_EQ(Log().Live, LiveBefore);
  }
}

TEST_F(FormDataTest, FailedReadIntoAnExistingRootFreesWhatItCreated) {
  TFdForm Form;
  auto* Kept = new TFdThing(&Form);
  Kept->SetName("Kept");
  // The error comes after the frame has read its own data; the rollback frees Fr and A, keeps
  // Kept, and clears the flags.
  EXPECT_THROW(ReadRootComponentText(&Form,
                                     "object F: TFdForm\n"
                                     "  inline Fr: TFdFrame\n  end\n"
                                     "  object A: TFdThing\n    Buddy = Nobody\n  end\n"
                                     "end\n"),
               EFormDataError);
  ASSERT_EQ(Form.ComponentCount(), 1);
  EXPECT_EQ(Form.Components(0), Kept);
  EXPECT_EQ(Form.ComponentState() & (csLoading | csReading), 0u);
  EXPECT_EQ(Kept->ComponentState() & (csLoading | csReading), 0u);
}

}  // namespace
}  // namespace lx
